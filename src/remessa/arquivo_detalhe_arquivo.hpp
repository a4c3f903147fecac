#pragma once
// TF_ArquivoRemessaDetalheArquivo: confirms the name of the remittance file
// when the account has its own folder. The folder is shown but cannot be
// changed here (only in the account's settings); the name can be edited.
#include <string>
#include <string_view>

#include "forms/screen.hpp"
#include "forms/ui.hpp"

namespace cobranca::remessa {

class TF_ArquivoRemessaDetalheArquivo : public Screen {
 public:
  TF_ArquivoRemessaDetalheArquivo(std::string diretorio, std::string nome)
      : fDiretorioArquivo(std::move(diretorio)), fNomeArquivo(std::move(nome)) {}

  std::string_view caption() const override { return "Remessa Detalhe Salvar Arquivo"; }
  static constexpr std::string_view kAviso =
      "ATENÇÃO: O caminho destino só poderá ser alterado na parametrização da conta corrente por motivos de "
      "segurança e consistência na geração do arquivo";

  // The OK button: an empty name is refused and the screen stays open.
  bool btnOKClick(Ui& ui) {
    if (fNomeArquivo.find_first_not_of(' ') == std::string::npos) {
      ui.message(MessageKind::alerta, "Nome de Arquivo não pode ser vazio! Por favor Verifique.");
      return false;
    }
    modalResult = ModalResult::ok;
    return true;
  }

  std::string fDiretorioArquivo;  // lblDiretorio, "Diretório"
  std::string fNomeArquivo;       // edtArquivo, "Nome Arquivo"
};

}  // namespace cobranca::remessa
