#include "relations/rin_entries.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "paf/database_readers.h"
#include "platform/pc_text.h"
#include "platform/program_exit.h"

namespace kr {
namespace {

bool IsSeparator(int c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

RinEntry ParseEntry(std::string text) {
  const std::optional<int64_t> value = ParseWholeNumber(text);
  return {std::move(text), value.has_value(), value.value_or(0), {}};
}

}  // namespace

int RinEntryReader::NextByte() {
  while (at_ == end_) {
    if (done_) return EOF;
    if (InterruptRequested()) {
      done_ = true;
      return EOF;
    }
    if (total_ >= kLargestRinFile) {
      problem_ = "the RIN file holds more than " + std::to_string(kLargestRinFile >> 20) +
                 " MiB; the rest of it is not read";
      done_ = true;
      return EOF;
    }
    const ssize_t got = ::read(fd_, buffer_, sizeof buffer_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      problem_ = std::string("the RIN file could not be read to its end (") +
                 std::strerror(errno) + ")";
    }
    if (got <= 0) {
      done_ = true;
      return EOF;
    }
    at_ = 0;
    end_ = static_cast<size_t>(got);
    total_ += end_;
  }
  return static_cast<unsigned char>(buffer_[at_++]);
}

bool RinEntryReader::Next(RinEntry& entry) {
  std::string token;
  bool too_long = false;
  int c = NextByte();
  while (c != EOF && IsSeparator(c)) c = NextByte();
  for (; c != EOF && !IsSeparator(c); c = NextByte()) {
    if (token.size() < kLongestRinEntry) {
      token += static_cast<char>(c);
    } else {
      too_long = true;
    }
  }
  // An entry cut short by the bound or an interrupt is not an entry of the file.
  if (token.empty() || (c == EOF && (!problem_.empty() || InterruptRequested()))) return false;
  if (too_long) {
    entry = {token.substr(0, 20) + "...", false, 0,
             "an entry of more than " + std::to_string(kLongestRinEntry) + " characters (\"" +
                 token.substr(0, 20) + "...\") is not a RIN"};
  } else {
    entry = ParseEntry(std::move(token));
  }
  return true;
}

namespace {

// is_deleted is asked only of a RIN in range.
template <typename IsDeleted>
EntryOutcome CheckEntry(const RinEntry& entry, int32_t individual_count, IsDeleted is_deleted) {
  if (!entry.refusal.empty()) return {EntryEnd::NoOne, {entry.refusal, {}, {}}};
  if (!entry.is_number) return {EntryEnd::NotARin, {"\"", entry.text, "\" is not a RIN"}};
  if (entry.value < 1 || entry.value > individual_count) {
    return {EntryEnd::NotInDatabase,
            {"RIN ", entry.text,
             " is not in this database (RINs 1 to " + std::to_string(individual_count) + ")"}};
  }
  // The report would stop at a deleted record to wait for a key, and a batch asks nothing.
  if (is_deleted(static_cast<int32_t>(entry.value))) {
    return {EntryEnd::Deleted, {"RIN ", entry.text, " is a deleted record"}};
  }
  return {EntryEnd::Reportable, {}};
}

}  // namespace

EntryOutcome CheckRinEntry(const RinEntry& entry, const PafDatabase& database,
                           int32_t individual_count, IndividualRecord& record) {
  return CheckEntry(entry, individual_count, [&](int32_t rin) {
    ReadIndividual(database, rin, record);
    return IsDeleted(record);
  });
}

EntryOutcome CheckRinEntry(const RinEntry& entry, const FamilyTree& tree) {
  return CheckEntry(entry, tree.PersonCount(), [&](int32_t rin) { return !tree.IsPresent(rin); });
}

}  // namespace kr
