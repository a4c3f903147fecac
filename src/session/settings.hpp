#pragma once
// The library's own settings: the role password, the scrambler key, the
// boleto web service's address and credentials, and how long a session waits
// for a lock another one holds. They come from a settings file in the user's
// config folder, and environment variables override it; none lives in source
// code. Secrets are never printed: describe() masks them.
#include <map>
#include <optional>
#include <string>

namespace cobranca {

struct SettingKey {
  const char* name;  // in the file: name=value
  const char* env;   // environment variable that overrides it
  bool secret;
};

namespace setting {
inline constexpr SettingKey rolePassword{"role_password", "COBRANCA_ROLE_PASSWORD", true};
inline constexpr SettingKey scramblerKey{"scrambler_key", "COBRANCA_SCRAMBLER_KEY", true};
inline constexpr SettingKey plugBoletoUrl{"plugboleto_url", "COBRANCA_PLUGBOLETO_URL", false};
inline constexpr SettingKey plugBoletoCnpjSh{"plugboleto_cnpj_sh", "COBRANCA_PLUGBOLETO_CNPJ_SH", false};
inline constexpr SettingKey plugBoletoTokenSh{"plugboleto_token_sh", "COBRANCA_PLUGBOLETO_TOKEN_SH", true};
inline constexpr SettingKey plugBoletoCnpjCedente{"plugboleto_cnpj_cedente", "COBRANCA_PLUGBOLETO_CNPJ_CEDENTE",
                                                  false};
// Extra certificate authorities for the service's TLS (PEM file); empty = the system's.
inline constexpr SettingKey plugBoletoCaFile{"plugboleto_ca_file", "COBRANCA_PLUGBOLETO_CA_FILE", false};
// Longest wait for one answer of the service, in milliseconds.
inline constexpr SettingKey plugBoletoTimeoutMs{"plugboleto_timeout_ms", "COBRANCA_PLUGBOLETO_TIMEOUT_MS", false};
// The NF-e document server: "http" (the default, what the server speaks) or
// "https"; extra certificate authorities for https; longest wait for one
// document, in milliseconds.
inline constexpr SettingKey eDocProtocolo{"edoc_protocolo", "COBRANCA_EDOC_PROTOCOLO", false};
inline constexpr SettingKey eDocCaFile{"edoc_ca_file", "COBRANCA_EDOC_CA_FILE", false};
inline constexpr SettingKey eDocTimeoutMs{"edoc_timeout_ms", "COBRANCA_EDOC_TIMEOUT_MS", false};
// Wait before a write-off or change protocol's result is fetched, in
// milliseconds (default 2500 and 5000).
inline constexpr SettingKey plugBoletoProtocolWaitMs{"plugboleto_espera_protocolo_ms",
                                                     "COBRANCA_PLUGBOLETO_ESPERA_PROTOCOLO_MS", false};
// Folder of the automatic batches' hand-off file (default: the host program's folder).
inline constexpr SettingKey plugBoletoHandOffFolder{"plugboleto_pasta_automatica",
                                                    "COBRANCA_PLUGBOLETO_PASTA_AUTOMATICA", false};
// Longest wait for a database another session is writing, and for a batch
// another session is generating, in seconds (default 10).
inline constexpr SettingKey lockWait{"lock_wait_seconds", "COBRANCA_LOCK_WAIT", false};
}  // namespace setting

class Settings {
 public:
  // $COBRANCA_CONFIG, else $XDG_CONFIG_HOME/cobranca/cobranca.conf, else
  // ~/.config/cobranca/cobranca.conf.
  static std::string defaultPath();
  static Settings load(const std::string& path = defaultPath());

  std::optional<std::string> get(const SettingKey& key) const;
  std::string getOr(const SettingKey& key, std::string fallback) const;
  // Stores a value in the file (created with owner-only permissions).
  void store(const SettingKey& key, const std::string& value);
  // The scrambler key; generated and stored on first use so that scrambling
  // and unscrambling always use the same one.
  std::string scramblerKey();
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::map<std::string, std::string> file_;
};

// Settings of this process (loaded once).
Settings& settings();

}  // namespace cobranca
