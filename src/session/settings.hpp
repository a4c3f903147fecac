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
