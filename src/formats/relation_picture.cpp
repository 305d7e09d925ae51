#include "formats/relation_picture.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "family/person_names.h"
#include "formats/program_run.h"
#include "kinship/family_links.h"

namespace kr {
namespace {

// One face for the title, the boxes and the lines, the same wherever the Debian fonts are.
constexpr const char* kFont = "DejaVu Sans";

// A DOT string: quotes and backslashes escaped, the text in UTF-8.
std::string Quoted(std::string_view text, TextCode code = TextCode::Cp437) {
  std::string quoted = "\"";
  for (char c : TextAsUtf8(code, text)) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string RelationTitle(const RelationAnswer& answer, const FamilyTree& tree) {
  FamilyLinks links(tree);
  const std::vector<std::string> words = RelationshipsOfB(links, answer);
  PersonFacts a;
  PersonFacts b;
  tree.Describe(answer.a, a);
  tree.Describe(answer.b, b);
  std::string title = fmt::format("How {} (RIN {}) is related to {} (RIN {})",
                                  DisplayName(b.names), answer.b, DisplayName(a.names), answer.a);
  if (!words.empty()) title += ": " + fmt::format("{}", fmt::join(words, "; "));
  return title;
}

namespace {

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
      "  label={};\n  labelloc=t;\n  rankdir=TB;\n  fontname=\"{}\";\n"
      "  node [shape=box, style=rounded, fontname=\"{}\"];\n  edge [fontname=\"{}\"];\n",
      Quoted(RelationTitle(answer, tree), tree.Texts()), kFont, kFont, kFont);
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
  // A spouse stands beside the partner, on the partner's generation. The children of a couple
  // hang from a point on the line between the two: lines from each parent to each child would
  // cross whatever the order of the children.
  std::set<std::pair<int32_t, int32_t>> through_couple;
  for (const auto& [one, other] : graph.marriages) {
    std::vector<int32_t> children;
    for (const auto& [parent, child] : graph.descents) {
      if (parent == one && graph.descents.count({other, child}) != 0) children.push_back(child);
    }
    if (children.empty()) {
      dot += fmt::format("  {{ rank=same; p{} -> p{} [dir=none, style=dashed]; }}\n", one, other);
      continue;
    }
    dot += fmt::format("  m{0}_{1} [shape=point, width=0.08, label=\"\"];\n"
                       "  {{ rank=same; p{0} -> m{0}_{1} -> p{1} [dir=none, style=dashed]; }}\n",
                       one, other);
    for (int32_t child : children) {
      dot += fmt::format("  m{}_{} -> p{};\n", one, other, child);
      through_couple.insert({one, child});
      through_couple.insert({other, child});
    }
  }
  for (const auto& descent : graph.descents) {
    if (through_couple.count(descent) == 0) {
      dot += fmt::format("  p{} -> p{};\n", descent.first, descent.second);
    }
  }
  return dot + "}\n";
}

PictureOutcome DrawSvg(const std::string& dot, std::string& svg) {
  const ProgramRun run = RunProgram({"dot", "-Tsvg"}, dot);
  if (!run.started && run.spawn_error == ENOENT) {
    return {PictureEnd::NoDotProgram,
            {"Graphviz's ", "dot", " program is not installed (Debian package graphviz)"}};
  }
  if (!run.started) {
    return {PictureEnd::NotStarted, {"", "dot", std::string(": ") + std::strerror(run.spawn_error)}};
  }
  if (run.exit_status != 0) return {PictureEnd::DotFailed, {"Graphviz's ", "dot", " program failed"}};
  svg = run.out;
  return {PictureEnd::Drawn, {}};
}

}  // namespace kr
