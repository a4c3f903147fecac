/*
 * Builds a ZIP archive through libzip, which only queues the added files and does the reading and
 * writing when the archive is closed. The constructor opens the handle, adicionar queues entries,
 * and fechar writes the file and clears the handle, so a null handle marks a closed archive.
 * Destroying the object before fechar discards whatever was queued.
 */
#include "online/arquivo_zip.hpp"

#include <zip.h>

#include <fstream>
#include <stdexcept>

namespace cobranca::online {

namespace {

std::string razao(int codigo) {
  zip_error_t erro;
  zip_error_init_with_code(&erro, codigo);
  std::string texto = zip_error_strerror(&erro);
  zip_error_fini(&erro);
  return texto;
}

// The end-of-central-directory record of an archive without entries.
void escreverArquivoVazio(const std::filesystem::path& caminho) {
  static const char vazio[22] = {0x50, 0x4B, 0x05, 0x06};
  std::ofstream out(caminho, std::ios::binary | std::ios::trunc);
  out.write(vazio, sizeof vazio);
  // Closing flushes the buffer, so a full disk shows up in the stream state tested next.
  out.close();
  if (!out) throw std::runtime_error("Não foi possível gravar o arquivo \"" + caminho.string() + "\".");
}

}  // namespace

ArquivoZip::ArquivoZip(std::filesystem::path caminho) : caminho_(std::move(caminho)) {
  int codigo = 0;
  za_ = zip_open(caminho_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
  if (!za_)
    throw std::runtime_error("Não foi possível criar o arquivo compactado \"" + caminho_.string() + "\": " +
                             razao(codigo));
}

ArquivoZip::~ArquivoZip() {
  if (za_) zip_discard(za_);
}

void ArquivoZip::adicionar(const std::string& nomeEntrada, const std::filesystem::path& arquivo) {
  if (!za_) throw std::logic_error("arquivo compactado já fechado");
  // Length -1 means up to the end of the file, which must still exist when fechar runs.
  zip_source_t* fonte = zip_source_file(za_, arquivo.c_str(), 0, -1);
  if (!fonte)
    throw std::runtime_error("Não foi possível ler \"" + arquivo.string() + "\": " + zip_strerror(za_));
  if (zip_file_add(za_, nomeEntrada.c_str(), fonte, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    // libzip takes ownership of the source only when the add succeeds; after a failure it must be
    // freed here.
    zip_source_free(fonte);
    throw std::runtime_error("Não foi possível incluir \"" + nomeEntrada + "\" no arquivo compactado: " +
                             zip_strerror(za_));
  }
  // Asked of libzip instead of counted, because a repeated name overwrites its entry: adding
  // "a.pdf" twice leaves one.
  entradas_ = zip_get_num_entries(za_, 0);
}

void ArquivoZip::fechar() {
  if (!za_) return;
  if (zip_get_num_entries(za_, 0) == 0) {
    // libzip writes no file for an archive without entries.
    zip_discard(za_);
    za_ = nullptr;
    escreverArquivoVazio(caminho_);
    return;
  }
  if (zip_close(za_) < 0) {
    // Copied before zip_discard frees the handle that owns the text. A failed zip_close leaves the
    // handle open, hence the discard.
    const std::string motivo = zip_strerror(za_);
    zip_discard(za_);
    za_ = nullptr;
    throw std::runtime_error("Não foi possível gravar o arquivo compactado \"" + caminho_.string() + "\": " + motivo);
  }
  za_ = nullptr;
}

std::int64_t ArquivoZip::contarEntradas(const std::filesystem::path& caminho) {
  int codigo = 0;
  zip_t* za = zip_open(caminho.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &codigo);
  if (!za)
    throw std::runtime_error("O arquivo compactado \"" + caminho.string() + "\" não pôde ser lido: " + razao(codigo));
  const std::int64_t n = zip_get_num_entries(za, 0);
  zip_discard(za);
  return n;
}

}  // namespace cobranca::online
