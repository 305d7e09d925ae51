#include "report/work_files.h"

#include <charconv>
#include <cstdint>
#include <cstdio>

#include "report/report_files.h"

namespace kr {
namespace {

constexpr size_t kWorkFileBlockBytes = 16384;

std::map<std::string, WorkFileCheck>* g_ledger = nullptr;

std::string LedgerKey(std::string_view directory, std::string_view name) {
  return std::string(directory) + std::string(name);
}

// Blank, tab, CR and LF, as one test of a bit in a word: the reader tests every character.
bool IsSeparator(int c) {
  constexpr uint64_t kSeparators =
      (uint64_t{1} << ' ') | (uint64_t{1} << '\r') | (uint64_t{1} << '\n') | (uint64_t{1} << '\t');
  return static_cast<unsigned>(c) < 64 && ((kSeparators >> c) & 1) != 0;
}

// The next character of the file, EOF at its end or when it cannot be read further.
int NextCharacter(WorkFileReader& reader) {
  if (reader.at == reader.end) {
    // A short read has met the end: asking the system again would only be told so once more.
    if (reader.ended) return EOF;
    const size_t got =
        fread_unlocked(reader.block.get(), 1, kWorkFileBlockBytes, reader.file.get());
    if (got == 0) {
      reader.ended = true;
      return EOF;
    }
    reader.read.bytes += got;
    reader.at = reader.block.get();
    reader.end = reader.at + got;
  }
  return static_cast<unsigned char>(*reader.at++);
}

// A number of at most nine digits followed by a separator, both in the block: the form every
// line the report writes takes. False, with nothing taken, for anything else.
bool TakeWrittenNumber(WorkFileReader& reader, int32_t& number) {
  const char* at = reader.at;
  while (at != reader.end && IsSeparator(*at)) ++at;
  const char* digits = at;
  const char* digits_end = reader.end - at > 9 ? at + 9 : reader.end;
  uint32_t value = 0;
  for (uint32_t digit; at != digits_end && (digit = static_cast<unsigned char>(*at) - '0') < 10;
       ++at) {
    value = value * 10 + digit;
  }
  if (at == digits || at == reader.end || !IsSeparator(*at)) return false;
  reader.at = at;
  number = static_cast<int32_t>(value);
  return true;
}

// The next number of the file; false at its end.
bool ParseNextNumber(WorkFileReader& reader, int32_t& number) {
  if (!reader.file) return false;
  if (TakeWrittenNumber(reader, number)) return true;
  int c = NextCharacter(reader);
  for (;;) {
    while (IsSeparator(c)) c = NextCharacter(reader);
    if (c == EOF) return false;
    int64_t value = 0;
    bool is_number = true;
    for (; c != EOF && !IsSeparator(c); c = NextCharacter(reader)) {
      is_number = is_number && c >= '0' && c <= '9' && value <= INT32_MAX;
      if (is_number) value = value * 10 + (c - '0');
    }
    if (is_number && value <= INT32_MAX) {
      number = static_cast<int32_t>(value);
      return true;
    }
  }
}

}  // namespace

WorkFileLedger::WorkFileLedger() { g_ledger = &written_; }

WorkFileLedger::~WorkFileLedger() { g_ledger = nullptr; }

void RecordWrittenFile(std::string_view directory, std::string_view name,
                       const WorkFileCheck& written) {
  if (g_ledger) (*g_ledger)[LedgerKey(directory, name)] = written;
}

bool ReadAsRecorded(std::string_view directory, std::string_view name, const WorkFileCheck& read) {
  if (!g_ledger) return true;
  const auto entry = g_ledger->find(LedgerKey(directory, name));
  return entry != g_ledger->end() && entry->second == read;
}

WorkFileWriter CreateWorkFile(std::string_view directory, std::string_view name) {
  WorkFileWriter writer;
  writer.file = BlockWriter(CreateOwnFile(directory, name), kWorkFileBlockBytes);
  writer.failed = !writer.file.IsOpen();
  writer.path = LedgerKey(directory, name);
  return writer;
}

void WriteWorkFileLine(WorkFileWriter& writer, int32_t rin) {
  if (writer.failed) return;
  char line[16];
  line[0] = ' ';
  char* end = std::to_chars(line + 1, line + sizeof line, rin).ptr;
  *end++ = ' ';
  *end++ = '\r';
  *end++ = '\n';
  const size_t length = static_cast<size_t>(end - line);
  if (!writer.file.Write({line, length})) writer.failed = true;
  writer.written.bytes += length;
  writer.written.AddNumber(rin);
}

WorkFileEnd CloseWorkFile(WorkFileWriter& writer) {
  if (!writer.file.Close()) writer.failed = true;
  if (g_ledger && !writer.failed) (*g_ledger)[writer.path] = writer.written;
  return writer.failed ? WorkFileEnd::Failed : WorkFileEnd::Done;
}

WorkFileReader OpenWorkFile(std::string_view directory, std::string_view name) {
  WorkFileReader reader;
  if (g_ledger) {
    reader.checked = true;
    if (const auto entry = g_ledger->find(LedgerKey(directory, name)); entry != g_ledger->end()) {
      reader.written = entry->second;
    }
  }
  reader.file = OpenOwnFile(directory, name);
  if (reader.file) {
    reader.block.reset(new char[kWorkFileBlockBytes]);
    // The block is the only buffer: the stream reads into it directly.
    // A file kept in memory keeps its stream's buffer: without one the stream would ask for
    // its bytes one at a time.
    if (!ReportFilesInMemoryFor(directory)) std::setvbuf(reader.file.get(), nullptr, _IONBF, 0);
  }
  return reader;
}

bool ReadWorkFileNumber(WorkFileReader& reader, int32_t& number) {
  if (!ParseNextNumber(reader, number)) return false;
  reader.read.AddNumber(number);
  return true;
}

bool WorkFileReadAsWritten(const WorkFileReader& reader) {
  if (!reader.file || !reader.ended || std::ferror(reader.file.get())) return false;
  return !reader.checked || reader.read == reader.written;
}

std::optional<std::vector<int32_t>> ReadValidRins(std::string_view directory,
                                                  std::string_view name,
                                                  int32_t individual_count) {
  std::vector<int32_t> rins;
  WorkFileReader reader = OpenWorkFile(directory, name);
  if (!reader.file) return std::nullopt;
  int32_t rin = 0;
  while (ReadWorkFileNumber(reader, rin)) {
    if (rin >= 1 && rin <= individual_count) rins.push_back(rin);
  }
  if (!WorkFileReadAsWritten(reader)) return std::nullopt;
  return rins;
}

WorkFileEnd WriteSingleRinWorkFile(std::string_view directory, std::string_view name,
                                   int32_t rin) {
  WorkFileWriter writer = CreateWorkFile(directory, name);
  WriteWorkFileLine(writer, rin);
  return CloseWorkFile(writer);
}

void DeleteWorkFile(std::string_view directory, std::string_view name) {
  DeleteOwnFile(directory, name);
  if (g_ledger) g_ledger->erase(LedgerKey(directory, name));
}

WorkFileEnd RenameWorkFile(std::string_view directory, std::string_view from,
                           std::string_view to) {
  if (!RenameOwnFile(directory, from, to)) return WorkFileEnd::Failed;
  if (g_ledger) {
    auto entry = g_ledger->extract(LedgerKey(directory, from));
    g_ledger->erase(LedgerKey(directory, to));
    if (!entry.empty()) {
      entry.key() = LedgerKey(directory, to);
      g_ledger->insert(std::move(entry));
    }
  }
  return WorkFileEnd::Done;
}

}  // namespace kr
