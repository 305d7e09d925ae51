// Writes the demo database from its source text:
//   make_demo_database examples/demo_family.txt examples/demo
// The source format is described at the top of the source file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "paf/family_builder.h"

namespace {

// Turns a line-based source text into a database through one FamilyBuilder. Each line is trimmed,
// split at the bars and handled as a person or a marriage. A map from source key to RIN links the
// two kinds, so a person's line must come before any marriage that names that person. The output
// directory is touched only after the whole source has parsed, so a bad line ends the run with
// nothing written.
std::string Trim(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// An empty last field is dropped, because getline yields nothing after a final bar: "M|a|b|" gives
// three fields, while "M|a||c" gives four with an empty one in the middle.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '|')) fields.push_back(Trim(field));
  return fields;
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::stringstream stream(text);
  std::string word;
  while (stream >> word) words.push_back(word);
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE.txt OUTPUT-DIRECTORY\n", argv[0]);
    return 2;
  }
  std::ifstream source(argv[1]);
  if (!source) {
    std::fprintf(stderr, "%s: cannot read\n", argv[1]);
    return 2;
  }
  kr::FamilyBuilder family;
  std::map<std::string, int32_t> rins;
  // The key "-" stands for nobody and gives 0. An unknown key ends the whole program with status
  // 1.
  auto rin_of = [&](const std::string& key, int line_number) -> int32_t {
    if (key == "-") return 0;
    auto found = rins.find(key);
    if (found == rins.end()) {
      std::fprintf(stderr, "%s:%d: unknown person %s\n", argv[1], line_number, key.c_str());
      std::exit(1);
    }
    return found->second;
  };
  std::string line;
  int line_number = 0;
  while (std::getline(source, line)) {
    ++line_number;
    std::string trimmed = Trim(line);
    // Skipping empty lines here also guarantees that fields[0] exists below.
    if (trimmed.empty() || trimmed[0] == '#') continue;
    std::vector<std::string> fields = SplitFields(trimmed);
    if (fields[0] == "P" && fields.size() >= 7) {
      // Up to three given names are stored, and a fourth word or later is ignored.
      std::vector<std::string> given = SplitWords(fields[3]);
      char sex = fields[2].empty() ? ' ' : fields[2][0];
      int32_t rin = family.Person(given.empty() ? "" : given[0], fields[4], sex, fields[5],
                                  fields[6]);
      kr::PersonPlan& person = family.person(rin);
      if (given.size() > 1) person.given2 = given[1];
      if (given.size() > 2) person.given3 = given[2];
      if (fields.size() > 7) person.title = fields[7];
      // A repeated key points to the newer person from here on; the earlier person stays in the
      // family.
      rins[fields[1]] = rin;
    } else if (fields[0] == "M" && fields.size() >= 3) {
      std::vector<int32_t> children;
      if (fields.size() > 3) {
        for (const std::string& key : SplitWords(fields[3])) children.push_back(rin_of(key, line_number));
      }
      family.Marry(rin_of(fields[1], line_number), rin_of(fields[2], line_number), children);
    } else {
      std::fprintf(stderr, "%s:%d: not a P or M line\n", argv[1], line_number);
      return 1;
    }
  }
  std::filesystem::create_directories(argv[2]);
  if (!family.Write(argv[2])) {
    std::fprintf(stderr, "%s: cannot write the database\n", argv[2]);
    return 1;
  }
  std::printf("%zu individuals, %zu marriages written to %s\n", family.plan().individuals.size(),
              family.plan().marriages.size(), argv[2]);
  return 0;
}
