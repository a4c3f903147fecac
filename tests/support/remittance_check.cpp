/*
 * Splits a file's bytes into CR LF records and collects a description of each fault found, going
 * on after a fault so that one call can report several. Records are checked one by one, then the
 * first and last for their types and the trailer for its count. The disk version reads the bytes
 * in binary mode and passes them to the in-memory one.
 */
#include "support/remittance_check.hpp"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace cobranca::test {

std::vector<std::string> checkRemittance(const std::string& all, const RemittanceCheck& check,
                                         std::vector<std::string>* out) {
  std::vector<std::string> faults;
  std::vector<std::string> lines;
  std::size_t p = 0;
  while (p < all.size()) {
    const auto e = all.find("\r\n", p);
    if (e == std::string::npos) {
      // The unfinished tail is reported but not kept as a record, so the later checks and counts
      // leave it out.
      faults.push_back("bytes after the last CR LF");
      break;
    }
    lines.push_back(all.substr(p, e - p));
    p = e + 2;
  }
  if (lines.size() < 2) faults.push_back("fewer than two records (header and trailer)");
  // Only a sole width of 240 selects CNAB 240, which moves the record type to index 7 and turns
  // off the numbering check.
  const bool cnab240 = !check.widths.empty() && check.widths.front() == 240 && check.widths.size() == 1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& l = lines[i];
    const std::string at = "record " + std::to_string(i + 1) + ": ";
    if (std::find(check.widths.begin(), check.widths.end(), static_cast<int>(l.size())) == check.widths.end())
      faults.push_back(at + "width " + std::to_string(l.size()));
    if (l.find('\r') != std::string::npos || l.find('\n') != std::string::npos)
      faults.push_back(at + "line break inside the record");
    for (std::size_t c = 0; c < l.size(); ++c)
      if (l[c] < 0x20 || l[c] >= 0x7F) {
        // A byte of 0x80 or more is caught whether char is signed (negative, below 0x20) or
        // unsigned. One such fault per record is enough.
        faults.push_back(at + "byte outside plain text at position " + std::to_string(c + 1));
        break;
      }
    if (check.numbered && !cnab240 && l.size() >= 400) {
      // The number ends at position 400: six digits in most layouts, five
      // where the layout gives position 395 to another field (factorings).
      // A wider record may carry it at its own end instead (Itaú's 444).
      auto numberEndsAt = [&](std::size_t end) {
        // Walks back over at most six digits: record 12 passes with "000012", or with "00012"
        // after a non-digit.
        std::size_t b = end;
        while (b > end - 6 && l[b - 1] >= '0' && l[b - 1] <= '9') --b;
        const std::string digits = l.substr(b, end - b);
        return digits.size() >= 5 && std::stol(digits) == static_cast<long>(i + 1);
      };
      if (!numberEndsAt(400) && !(l.size() > 400 && numberEndsAt(l.size())))
        faults.push_back(at + "number " + l.substr(394, 6));
    }
  }
  if (!lines.empty()) {
    const std::size_t type = cnab240 ? 7 : 0;
    if (lines.front().size() > type && lines.front()[type] != '0') faults.push_back("first record is not a header");
    if (lines.back().size() > type && lines.back()[type] != '9') faults.push_back("last record is not a trailer");
    // CNAB 240: the file trailer counts the file's records at 24-29.
    if (cnab240 && lines.back().size() == 240) {
      std::string n = std::to_string(lines.size());
      // Pads to six digits, so 12 becomes "000012"; the min keeps the unsigned subtraction from
      // wrapping.
      n.insert(0, 6 - std::min<std::size_t>(6, n.size()), '0');
      if (lines.back().substr(23, 6) != n) faults.push_back("trailer counts " + lines.back().substr(23, 6));
    }
  }
  if (out) *out = std::move(lines);
  return faults;
}

std::vector<std::string> checkRemittanceFile(const std::string& path, const RemittanceCheck& check,
                                             std::vector<std::string>* lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {"no file " + path};
  std::stringstream s;
  s << in.rdbuf();
  return checkRemittance(s.str(), check, lines);
}

}  // namespace cobranca::test
