#pragma once
// GEDCOM fixtures for the import's tests: readable text files under tests/gedcom/fixtures, in
// which "\xHH" stands for a byte that is not UTF-8 text (ANSEL, ANSI), and the records an import
// builds, read back by name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gedcom/gedcom_import.h"
#include "paf/records.h"
#include "platform/cp437.h"

namespace kr::test {

inline std::string ReadTestFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline std::string Fixture(const std::string& name) {
  const std::string text = ReadTestFile(std::string(KR_TEST_SOURCE_DIR) + "/gedcom/fixtures/" + name);
  std::string bytes;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "\\x") == 0 && i + 3 < text.size()) {
      bytes += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      bytes += text[i];
    }
  }
  return bytes;
}

// The text of a name number, as UTF-8.
inline std::string NameText(const PafRecords& records, int32_t number) {
  if (number <= 0 || number >= static_cast<int32_t>(records.names.size())) return {};
  return Cp437ToUtf8(records.names[number].Text);
}

// "Given1|Given2|Given3|Surname|Title" of a RIN.
inline std::string FullName(const PafRecords& records, int32_t rin) {
  const IndividualRecord& person = records.individuals[rin];
  return NameText(records, person.Given1) + "|" + NameText(records, person.Given2) + "|" +
         NameText(records, person.Given3) + "|" + NameText(records, person.Surname) + "|" +
         NameText(records, person.Title);
}

inline std::vector<ImportLoss> LossKinds(const GedcomImport& import) {
  std::vector<ImportLoss> kinds;
  for (const ImportLogEntry& entry : import.log.Entries()) kinds.push_back(entry.kind);
  return kinds;
}

inline int CountOf(const GedcomImport& import, ImportLoss kind) {
  int count = 0;
  for (const ImportLogEntry& entry : import.log.Entries()) count += entry.kind == kind;
  return count;
}

// A GEDCOM 5.5.1 file in UTF-8 around the given records, which are written one line each with
// "|" between lines.
inline std::string Gedcom(const std::string& records) {
  std::string text = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n";
  std::string line;
  for (char c : records) {
    if (c == '|') {
      text += line + "\n";
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) text += line + "\n";
  return text + "0 TRLR\n";
}

}  // namespace kr::test
