#pragma once
// Bradesco CNAB 400 return records for tests: a header, details and a
// trailer with their sequence numbers, so that a test can damage exactly
// one thing in an otherwise sound file.
#include <cstdio>
#include <string>
#include <vector>

namespace cobranca::test {

inline void putAt(std::string& s, int pos, const std::string& v) { s.replace(static_cast<std::size_t>(pos - 1), v.size(), v); }

inline std::string sequence(int seq) {
  char b[16];
  std::snprintf(b, sizeof b, "%06d", seq);
  return b;
}

inline std::string bradescoHeader(int seq = 1) {
  std::string s(400, ' ');
  putAt(s, 1, "02RETORNO01COBRANCA       00000000000004540691EMPRESA DEMO LTDA             237BRADESCO       150525");
  putAt(s, 380, "160525");
  putAt(s, 395, sequence(seq));
  return s;
}

// A settlement (occurrence 06) of R$ 100,00 for the title of `nosso` (11 digits).
inline std::string bradescoDetail(int seq, const std::string& nosso, const std::string& seuNumero = "NF123-1") {
  std::string s(400, '0');
  putAt(s, 1, "1");
  putAt(s, 2, "02");
  putAt(s, 4, "12345678000199");
  putAt(s, 38, (seuNumero + std::string(25, ' ')).substr(0, 25));
  putAt(s, 71, nosso);
  putAt(s, 109, "06150525");
  putAt(s, 117, "NF123-1   ");
  putAt(s, 147, "100525");
  putAt(s, 153, "0000000010000");
  putAt(s, 254, "0000000010000");
  putAt(s, 296, "160525");
  putAt(s, 302, std::string(93, ' '));
  putAt(s, 319, "00");
  putAt(s, 395, sequence(seq));
  return s;
}

inline std::string bradescoTrailer(int seq) {
  std::string s(400, ' ');
  putAt(s, 1, "9201237");
  putAt(s, 395, sequence(seq));
  return s;
}

// Header, `details` settlements (nosso números 00000000001, 2, ...) and trailer.
inline std::vector<std::string> bradescoFile(int details) {
  std::vector<std::string> lines{bradescoHeader()};
  for (int i = 1; i <= details; ++i) lines.push_back(bradescoDetail(i + 1, sequence(i).insert(0, "00000")));
  lines.push_back(bradescoTrailer(details + 2));
  return lines;
}

inline std::string joined(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string out;
  for (const auto& l : lines) out += l + end;
  return out;
}

}  // namespace cobranca::test
