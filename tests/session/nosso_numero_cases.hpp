#pragma once
// Known-good nosso números per bank, shared by the tests of the C++ rules and
// of the routines on each engine. "file": read from a real return file under
// ../shared/fixtures/retorno (the bank's own output); "manual": the worked
// example of the bank's layout manual; otherwise worked out by hand from the
// bank's rule, picked to reach the special remainders.
#include <string>
#include <vector>

namespace cobranca::test {

struct NossoNumeroCase {
  const char* routine;  // after "orvex_fin.pkg_remessa.numero_titulo_"
  std::vector<std::string> args;
  const char* expected;
  const char* source;
};

inline const std::vector<NossoNumeroCase>& nossoNumeroCases() {
  static const std::vector<NossoNumeroCase> cases = {
      // 7-digit convênio: convênio + 10-digit sequence, no digit.
      {"brasil", {"11122450000000290", "7"}, "11122450000000290", "file cnab400/001-brasil-a"},
      {"brasil", {"32948600000000196", "7"}, "32948600000000196", "file cnab240/001-brasil-a"},
      {"brasil", {"3294860000000196", "7"}, "03294860000000196", "padded to 17"},
      {"brasil", {"12345600001", "6"}, "123456000017", "rule"},
      {"brasil", {"12345600005", "6"}, "12345600005X", "rule: remainder 1 gives X"},
      {"brasil", {"1234560001", "4"}, "012345600014", "rule, 4-digit convênio"},
      // SIGCB: modality + 15 digits + digit.
      {"banco_cef", {"24", "11136997", "0"}, "240000000111369979", "file cnab240/104-caixa-a"},
      {"banco_cef", {"SR", "11137125", "0"}, "240000000111371256", "file cnab240/104-caixa-a"},
      {"banco_cef", {"2", "22247", "0"}, "240000000000222473", "file cnab240/104-caixa-a"},
      {"banco_cef", {"24", "11136898", "0"}, "240000000111368980", "file cnab240/104-caixa-a: 10 gives 0"},
      {"banco_cef", {"24", "11136997", "1"}, "24000000111369979", "CobreBemX form"},
      {"bradesco", {"19", "2"}, "000000000028", "manual"},
      {"bradesco", {"09", "51350000004"}, "51350000004P", "file cnab400/237-bradesco-a: remainder 1"},
      {"bradesco", {"09", "51350000009"}, "513500000090", "file cnab400/237-bradesco-a: remainder 0"},
      {"bradesco", {"9", "51350000011"}, "513500000112", "file cnab400/237-bradesco-a"},
      {"bradesco", {"09", "50980000002"}, "509800000028", "file cnab400/237-bradesco-a"},
      {"qi_quata", {"09", "51350000007"}, "513500000074", "file cnab400/237-bradesco-a (Bradesco's rule)"},
      {"uy3", {"09", "51350000004"}, "51350000004P", "file cnab400/237-bradesco-a (Bradesco's rule)"},
      {"voiter", {"123"}, "000000001236", "rule"},
      // The Fibra file's header is masked: agency 0001 is one that fits all
      // of its numbers, which share one agency.
      {"fibra", {"0001", "112", "11336538"}, "00113365383", "file cnab400/224-fibra-a"},
      {"fibra", {"0001", "112", "0011358343"}, "00113583431", "file cnab400/224-fibra-a"},
      {"fibra", {"0001", "112", "0011404520"}, "00114045208", "file cnab400/224-fibra-a"},
      {"fibra", {"0001", "112", "0011404522"}, "00114045224", "file cnab400/224-fibra-a"},
      {"industrial", {"0001", "112", "11336555"}, "00113365557", "Fibra's file (same rule)"},
      {"abc_brasil", {"0001", "110", "12345"}, "00000123451", "rule"},
      {"original", {"0001", "112", "11358380"}, "00113583803", "Fibra's file (same rule)"},
      {"pine", {"1", "112", "11358346"}, "00113583464", "Fibra's file (same rule)"},
      {"bicbanco", {"1234", "123"}, "0001236", "rule"},
      {"unibanco", {"12345"}, "0000123455", "rule"},
      {"safra", {"14"}, "000000141", "rule: remainder 0 gives 1"},
      {"safra", {"6"}, "000000060", "rule: remainder 1 gives 0"},
      {"rural", {"12345", "77"}, "1234500000770", "rule"},
      {"citibank", {"12345"}, "000000123455", "rule"},
      {"santander", {"566612457800"}, "5666124578002", "manual"},
      {"santander", {"5"}, "00000051", "rule: remainder 10 gives 1"},
      {"santander", {"14"}, "00000140", "rule: remainder 0 gives 0"},
      {"santander", {"6"}, "00000060", "rule: remainder 1 gives 0"},
      {"hsbc", {"12345"}, "00000123455", "rule"},
      {"sicredi", {"0165", "02", "00623", "07200003"}, "072000031", "rule"},
      {"sicoob", {"3069", "84725", "3"}, "00000033", "rule"},
      {"sicoob", {"1", "0000000019", "1"}, "00000010", "rule: remainder 0 or 1 gives 0"},
      {"banestes", {"123"}, "0000012360", "rule"},
      {"itau", {"0057", "12345", "110", "12345678"}, "123456788", "manual"},
      {"itau", {"0057", "12345-6", "110", "12345678"}, "123456788", "manual, account with its digit"},
      {"itau", {"9999", "99999", "126", "1234"}, "000012347", "rule: carteira 126 over carteira and number"},
      {"kobold", {"0057" "12345" "110" "12345678"}, "8", "manual (Itaú's digit)"},
  };
  return cases;
}

}  // namespace cobranca::test
