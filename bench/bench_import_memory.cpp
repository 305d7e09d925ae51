// The peak memory of the import of hostile GEDCOM files against their size: ten million unknown
// lines under one record, as many unknown records, lines nested as deep as GEDCOM allows over and
// over, three million lines below one unknown line, and one line of 200 MB. Each import runs in a freshly executed small process; the figures
// are the median peak of several runs, the file's size, their ratio, and the size of IMPORT.TXT.
// Asserts nothing.
//   bench_import_memory   (KINREL_BENCH_RUNS=N runs each, at least 3)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "gedcom/import_directory.h"

namespace {

namespace fs = std::filesystem;
namespace bench = kr::bench;

constexpr const char* kHead = "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n0 @I1@ INDI\n";

void WriteFile(const fs::path& path, const std::string& repeated, size_t times,
               const std::string& after_head = {}) {
  std::ofstream out(path, std::ios::binary);
  out << kHead << after_head;
  std::string block;
  for (size_t i = 0; i < 4096; ++i) block += repeated;
  for (size_t done = 0; done < times;) {
    const size_t count = std::min<size_t>(4096, times - done);
    out.write(block.data(), static_cast<std::streamsize>(count * repeated.size()));
    done += count;
  }
  out << "0 TRLR\n";
}

std::string DeepBlock() {
  std::string block;
  for (int level = 1; level <= 99; ++level) block += std::to_string(level) + " _A\n";
  return block;
}

int MeasureAll(const fs::path& work) {
  const int runs = bench::RunsWanted(3, 3);
  std::printf("%d runs each; peak as the median\n\n", runs);
  std::printf("%-26s %-9s %-9s %-7s %s\n", "file", "size MB", "peak MB", "ratio", "IMPORT.TXT KB");
  for (const char* name :
       {"unknown-lines", "unknown-records", "deep", "below-one-line", "long-line"}) {
    const fs::path gedcom = work / (std::string(name) + ".ged");
    std::vector<double> peaks;
    uintmax_t report_size = 0;
    for (int i = 0; i < runs; ++i) {
      const fs::path directory = work / (std::string(name) + "-" + std::to_string(i));
      const bench::ChildRun run = bench::TimeChild([&] {
        const kr::DirectoryImport outcome =
            kr::ImportGedcomIntoDirectory(gedcom.string(), directory.string(), false);
        return outcome.result == kr::DirectoryImport::Result::Imported ? 0 : 1;
      });
      if (!run.ok) {
        std::fprintf(stderr, "bench_import_memory: the import of %s failed\n", name);
        return 1;
      }
      peaks.push_back(run.peak_kb / 1024.0);
      report_size = fs::file_size(directory / "IMPORT.TXT");
      fs::remove_all(directory);
    }
    const double size_mb = fs::file_size(gedcom) / 1048576.0;
    const double peak = bench::Median(peaks);
    std::printf("%-26s %-9.1f %-9.1f %-7.2f %.1f\n", name, size_mb, peak, peak / size_mb,
                report_size / 1024.0);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == "--measure") {
    const int status = MeasureAll(args[1]);
    fs::remove_all(args[1]);
    return status;
  }
  const fs::path work = bench::MakeWorkDirectory("bench_import_memory");
  if (work.empty()) return 1;
  WriteFile(work / "unknown-lines.ged", "1 _X\n", 10'000'000);
  WriteFile(work / "unknown-records.ged", "0 _X\n", 10'000'000);
  WriteFile(work / "deep.ged", DeepBlock(), 3'000'000 / 99);
  WriteFile(work / "below-one-line.ged", "2 _Y\n", 3'000'000, "1 _X\n");
  WriteFile(work / "long-line.ged", "x", 0, "1 NOTE " + std::string(200'000'000, 'x') + "\n");
  return bench::RunAgainWith({"--measure", work.string()}, "bench_import_memory");
}
