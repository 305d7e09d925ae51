#pragma once
// A person's names and years as the report writes them, whatever source they come from.
#include <string>

#include "family/family_tree.h"

namespace kr {

// "Given1 Given2 Given3 SURNAME Suffix"; a row of underscores stands for a missing first given
// name, so that the surnames of a section still line up.
void AppendDisplayName(std::string& out, const PersonNames& names);
std::string DisplayName(const PersonNames& names);
// "SURNAME, Given1 Given2 Given3 Suffix".
void AppendIndexName(std::string& out, const PersonNames& names);
std::string IndexName(const PersonNames& names);
// " (birth-death)", either year left out when unknown; nothing when both are.
void AppendLifeYears(std::string& out, const PersonFacts& facts);
std::string LifeYears(const PersonFacts& facts);
// The years without their parentheses: "1820-1890", "1820-", empty for none.
std::string PlainYears(const PersonFacts& facts);
// A text of a source whose texts are written as code, in UTF-8.
std::string TextAsUtf8(TextCode code, std::string_view text);

}  // namespace kr
