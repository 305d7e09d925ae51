#include "formats/relation_picture.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "family/person_names.h"
#include "kinship/family_links.h"
#include "platform/child_process.h"

namespace kr {
namespace {

// A DOT string: quotes and backslashes escaped, the text in UTF-8.
std::string Quoted(std::string_view text, TextCode code = TextCode::Cp437) {
  std::string quoted = "\"";
  for (char c : TextAsUtf8(code, text)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The relationship in words as well as the two people, so that a picture passed on alone
// still says what it shows.
std::string Title(const RelationAnswer& answer, const FamilyTree& tree) {
  FamilyLinks links(tree);
  const std::vector<std::string> words = RelationshipsOfB(links, answer);
  std::string title = fmt::format("How RIN {} is related to RIN {}", answer.b, answer.a);
  if (!words.empty()) title += ": " + fmt::format("{}", fmt::join(words, "; "));
  return title;
}

struct Graph {
  std::set<int32_t> persons;
  std::set<int32_t> common;
  std::set<std::pair<int32_t, int32_t>> descents;  // parent, child
  std::set<std::pair<int32_t, int32_t>> marriages;

  // A line runs from a person up to the top; a step up is a descent unless it is the marriage
  // step of a way by marriage (marriage_step counts from 0; -1 for none).
  void AddLine(const std::vector<int32_t>& line, int marriage_step) {
    persons.insert(line.begin(), line.end());
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      if (static_cast<int>(i) == marriage_step) {
        marriages.insert(std::minmax(line[i], line[i + 1]));
      } else {
        descents.insert({line[i + 1], line[i]});
      }
    }
  }
  void AddWay(const BloodWay& way, int marriage_on_a, int marriage_on_b) {
    AddLine(way.line_a, marriage_on_a);
    AddLine(way.line_b, marriage_on_b);
    common.insert(way.common.begin(), way.common.end());
    persons.insert(way.common.begin(), way.common.end());
    // The couple's second partner is a parent of the first child on each line.
    for (size_t c = 1; c < way.common.size(); ++c) {
      for (const auto* line : {&way.line_a, &way.line_b}) {
        if (line->size() > 1) descents.insert({way.common[c], (*line)[line->size() - 2]});
      }
      marriages.insert(std::minmax(way.common[0], way.common[c]));
    }
  }
};

}  // namespace

std::string RelationDot(const RelationAnswer& answer, const FamilyTree& tree) {
  Graph graph;
  graph.persons = {answer.a, answer.b};
  for (const BloodWay& way : answer.blood.listed) graph.AddWay(way, -1, -1);
  for (const MarriageWay& way : answer.marriage.listed) {
    graph.AddWay(way.way, way.spouse_of_a ? 0 : -1,
                 way.spouse_of_a ? -1 : (way.step_child ? 1 : 0));
  }
  std::string dot = fmt::format(
      "digraph relation {{\n"
      "  label={};\n  labelloc=t;\n  rankdir=TB;\n"
      "  node [shape=box, style=rounded, fontname=\"Helvetica\"];\n",
      Quoted(Title(answer, tree)));
  PersonFacts facts;
  for (int32_t rin : graph.persons) {
    tree.Describe(rin, facts);
    const std::string years = PlainYears(facts);
    std::string style;
    if (rin == answer.a || rin == answer.b) {
      style = ", penwidth=3, color=\"#1f4e9a\", fontcolor=\"#1f4e9a\"";
    }
    if (graph.common.count(rin) != 0) style += ", style=\"rounded,filled\", fillcolor=\"#fff2b3\"";
    // The label's own "\n" stand for line breaks in DOT; only quotes and backslashes of the
    // names are escaped.
    std::string escaped = Quoted(DisplayName(facts.names), tree.Texts());
    escaped.pop_back();
    escaped += (years.empty() ? "" : "\\n" + years) + fmt::format("\\nRIN {}\"", rin);
    dot += fmt::format("  p{} [label={}{}];\n", rin, escaped, style);
  }
  for (const auto& [parent, child] : graph.descents) {
    dot += fmt::format("  p{} -> p{};\n", parent, child);
  }
  for (const auto& [one, other] : graph.marriages) {
    dot += fmt::format("  p{} -> p{} [dir=none, style=dashed, constraint=false];\n", one, other);
  }
  return dot + "}\n";
}

bool DrawSvg(const std::string& dot, std::string& svg, std::string& why) {
  const StartedChild child = StartChild("dot", {"dot", "-Tsvg"}, true);
  if (child.pid < 0) {
    why = child.error == ENOENT ? "Graphviz's dot program is not installed (Debian package graphviz)"
                                : std::strerror(child.error);
    return false;
  }
  const int to_dot = child.input;
  const int from_dot = child.output;
  const pid_t pid = child.pid;
  // Written and read by turns, so that neither side waits on a full pipe.
  size_t written = 0;
  bool input_open = true;
  bool output_open = true;
  char buffer[8192];
  while (output_open) {
    pollfd fds[2] = {{from_dot, POLLIN, 0}, {input_open ? to_dot : -1, POLLOUT, 0}};
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (input_open && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = write(to_dot, dot.data() + written, dot.size() - written);
      if (n > 0) written += static_cast<size_t>(n);
      if (n < 0 || written == dot.size()) {
        close(to_dot);
        input_open = false;
      }
    }
    if ((fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      const ssize_t n = read(from_dot, buffer, sizeof buffer);
      if (n > 0) {
        svg.append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        output_open = false;
      }
    }
  }
  if (input_open) close(to_dot);
  close(from_dot);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    why = "Graphviz's dot program failed";
    return false;
  }
  return true;
}

}  // namespace kr
