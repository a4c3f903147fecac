#pragma once
// What holds for every remittance file any writer writes: each line exactly
// one of the layout's record widths, CR LF after each line, only plain
// printable characters, the header first ("0" at position 1 for CNAB 400,
// record type "0" at position 8 for CNAB 240) and the trailer last ("9"),
// record numbers consecutive from 1 where the layout numbers its records at
// positions 395-400, and the trailer's number equal to the records written.
// Family tests call it on the files they write.
#include <string>
#include <vector>

namespace cobranca::test {

struct RemittanceCheck {
  std::vector<int> widths;  // the widths a record may have (400, 444 ...)
  bool numbered = true;     // CNAB 400: positions 395-400 hold the record's number
};

// The faults found in the file's bytes (empty: sound). lines receives the
// records without their line ends.
std::vector<std::string> checkRemittance(const std::string& bytes, const RemittanceCheck& check,
                                         std::vector<std::string>* lines = nullptr);
// The same over a file on disk.
std::vector<std::string> checkRemittanceFile(const std::string& path, const RemittanceCheck& check,
                                             std::vector<std::string>* lines = nullptr);

}  // namespace cobranca::test
