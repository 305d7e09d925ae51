#pragma once
// A GEDCOM file of a large tree, made for the benchmarks: one founding couple and their
// descendants, each child marrying a spouse from outside; some remarry, some marriages are of
// two people of one sex, and a few children are adopted into a second family. Names are long
// and come in several scripts (Latin letters with diacritics, Greek, Cyrillic, Arabic, Hebrew,
// Chinese), places have four parts. The same size gives the same file.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace kr::bench {

struct GeneratedTreeShape {
  int32_t people = 0;
  int32_t families = 0;
  int32_t deepest_descendant = 0;  // a person of the last generation, from 1 in INDI order
  int32_t generations = 0;
};

namespace generated_tree {

struct Script {
  std::vector<const char*> male, female, surnames;
};

inline const std::vector<Script>& Scripts() {
  static const std::vector<Script> scripts = {
      {{"Jean-Baptiste", "Søren", "Ólafur", "Łukasz", "Friedrich-Wilhelm", "Bartholomew",
        "Maximilian", "François-Xavier"},
       {"Marie-Thérèse", "Zoë", "Małgorzata", "Guðrún", "Anne-Charlotte", "Wilhelmina",
        "Elisabeth", "Bénédicte"},
       {"Lariviere Phillips", "Dąbrowski-Wiśniewska", "Ólafsdóttir", "Van der Merwe-Hutchinson",
        "Fitzgerald-Montgomery", "Østergård", "Müller-Lüdenscheidt", "Szczepańska"}},
      {{"Αλέξανδρος", "Κωνσταντίνος", "Δημήτριος"},
       {"Αικατερίνη", "Παναγιώτα", "Ευαγγελία"},
       {"Παπαδόπουλος", "Χατζηγεωργίου", "Καραμανλής"}},
      {{"Александр", "Святослав", "Владимир"},
       {"Александра", "Екатерина", "Ярослава"},
       {"Коваленко-Шевченко", "Прокофьева", "Достоевский"}},
      {{"محمد", "عبد الرحمن", "يوسف"}, {"فاطمة", "خديجة", "مريم"}, {"الهاشمي", "بن عبد الله"}},
      {{"אברהם", "יצחק", "שמואל"}, {"שרה", "רבקה", "מרים"}, {"כהן", "לוי-בן דוד"}},
      {{"小龍", "建国", "志明"}, {"美玲", "秀英", "丽华"}, {"王", "李", "欧阳"}},
  };
  return scripts;
}

inline const std::vector<const char*>& Places() {
  static const std::vector<const char*> places = {
      "Saint-Jean-sur-Richelieu, Montérégie, Québec, Canada",
      "Kraków, Małopolskie, Polska, Europe",
      "Reykjavík, Höfuðborgarsvæðið, Ísland, Europe",
      "Θεσσαλονίκη, Κεντρική Μακεδονία, Ελλάδα, Europe",
      "Новосибирск, Новосибирская область, Россия, Asia",
      "Springfield, Sangamon, Illinois, USA",
      "Aberystwyth, Ceredigion, Wales, UK",
      "苏州, 江苏, 中国, Asia",
  };
  return places;
}

struct Person {
  bool male = false;
  uint8_t script = 0;
  uint8_t surname = 0;
  uint8_t given[2] = {0, 0};
  uint8_t given_count = 1;
  int16_t birth_year = 0;
  int32_t parents = -1;   // the birth family
  int32_t adopted = -1;   // a second family, adopted into
  int32_t families[2] = {-1, -1};
};

struct Family {
  int32_t first = -1, second = -1;
  int16_t year = 0;
  std::vector<int32_t> children;
};

}  // namespace generated_tree

// Writes the file to out; the shape says what to look for in it.
inline GeneratedTreeShape WriteGeneratedTree(int32_t wanted_people, std::FILE* out) {
  using namespace generated_tree;
  std::mt19937 random(12345);
  auto chance = [&random](int per_thousand) {
    return static_cast<int>(random() % 1000) < per_thousand;
  };
  std::vector<Person> people;
  std::vector<Family> families;
  people.reserve(wanted_people);
  auto new_person = [&](bool male, uint8_t script, uint8_t surname, int16_t year) {
    Person person;
    person.male = male;
    person.script = script;
    person.surname = surname;
    person.given_count = static_cast<uint8_t>(1 + random() % 2);
    const Script& names = Scripts()[script];
    const auto& pool = male ? names.male : names.female;
    for (auto& given : person.given) given = static_cast<uint8_t>(random() % pool.size());
    person.birth_year = year;
    people.push_back(person);
    return static_cast<int32_t>(people.size() - 1);
  };
  auto marry = [&](int32_t first, int32_t second, int16_t year) {
    families.push_back({first, second, year, {}});
    const int32_t family = static_cast<int32_t>(families.size() - 1);
    for (int32_t partner : {first, second}) {
      int32_t* slots = people[partner].families;
      (slots[0] < 0 ? slots[0] : slots[1]) = family;
    }
    return family;
  };
  auto outsider_for = [&](int32_t person) {
    const Person& p = people[person];
    const bool same_sex = chance(20);
    const uint8_t script = chance(900) ? p.script : static_cast<uint8_t>(random() % Scripts().size());
    const auto surname =
        static_cast<uint8_t>(random() % Scripts()[script].surnames.size());
    return new_person(same_sex ? p.male : !p.male, script, surname,
                      static_cast<int16_t>(p.birth_year + static_cast<int>(random() % 7) - 3));
  };

  const int32_t founder = new_person(true, 0, 0, 1500);
  marry(founder, new_person(false, 0, 1, 1502), 1525);
  GeneratedTreeShape shape;
  int32_t generation_start = 0;  // families of the generation being filled
  int32_t generation_end = 1;
  shape.generations = 1;
  while (static_cast<int32_t>(people.size()) < wanted_people) {
    for (int32_t f = generation_start; f < generation_end; ++f) {
      if (static_cast<int32_t>(people.size()) >= wanted_people) break;
      const int children = 2 + static_cast<int>(random() % 3);
      for (int c = 0; c < children && static_cast<int32_t>(people.size()) < wanted_people; ++c) {
        const Person& first = people[families[f].first];
        const int16_t year = static_cast<int16_t>(families[f].year + 1 + 2 * c);
        const int32_t child = new_person(chance(500), first.script, first.surname, year);
        people[child].parents = f;
        families[f].children.push_back(child);
        shape.deepest_descendant = child + 1;
        if (f > 0 && chance(5)) {
          const int32_t other = static_cast<int32_t>(random() % f);
          people[child].adopted = other;
          families[other].children.push_back(child);
        }
        if (static_cast<int32_t>(people.size()) < wanted_people && chance(700)) {
          marry(child, outsider_for(child), static_cast<int16_t>(year + 24));
          if (static_cast<int32_t>(people.size()) < wanted_people && chance(100)) {
            marry(child, outsider_for(child), static_cast<int16_t>(year + 35));
          }
        }
      }
    }
    generation_start = generation_end;
    generation_end = static_cast<int32_t>(families.size());
    ++shape.generations;
    if (generation_start == generation_end) break;
  }
  shape.people = static_cast<int32_t>(people.size());
  shape.families = static_cast<int32_t>(families.size());

  static const char* kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                  "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  std::fputs("0 HEAD\n1 SOUR BENCH\n1 GEDC\n2 VERS 5.5.1\n2 FORM LINEAGE-LINKED\n1 CHAR UTF-8\n",
             out);
  for (size_t i = 0; i < people.size(); ++i) {
    const Person& p = people[i];
    const Script& names = Scripts()[p.script];
    const auto& pool = p.male ? names.male : names.female;
    std::fprintf(out, "0 @I%zu@ INDI\n1 NAME %s", i + 1, pool[p.given[0]]);
    if (p.given_count > 1) std::fprintf(out, " %s", pool[p.given[1]]);
    std::fprintf(out, " /%s/\n1 SEX %c\n", names.surnames[p.surname], p.male ? 'M' : 'F');
    const uint32_t mix = static_cast<uint32_t>(i) * 2654435761u;
    std::fprintf(out, "1 BIRT\n2 DATE %u %s %d\n2 PLAC %s\n", 1 + mix % 28, kMonths[(mix >> 8) % 12],
                 p.birth_year, Places()[(mix >> 12) % Places().size()]);
    if ((mix >> 16) % 10 < 3) {
      std::fprintf(out, "1 DEAT\n2 DATE %d\n2 PLAC %s\n", p.birth_year + 40 + (mix >> 20) % 50,
                   Places()[(mix >> 24) % Places().size()]);
    }
    for (int32_t family : p.families) {
      if (family >= 0) std::fprintf(out, "1 FAMS @F%d@\n", family + 1);
    }
    if (p.parents >= 0) std::fprintf(out, "1 FAMC @F%d@\n", p.parents + 1);
    if (p.adopted >= 0) std::fprintf(out, "1 FAMC @F%d@\n2 PEDI adopted\n", p.adopted + 1);
  }
  for (size_t f = 0; f < families.size(); ++f) {
    const Family& family = families[f];
    const bool first_male = people[family.first].male;
    const bool second_male = people[family.second].male;
    // A man and a woman as HUSB and WIFE; two of one sex in the order they married.
    const bool swap = !first_male && second_male;
    std::fprintf(out, "0 @F%zu@ FAM\n1 HUSB @I%d@\n1 WIFE @I%d@\n1 MARR\n2 DATE %d\n", f + 1,
                 (swap ? family.second : family.first) + 1,
                 (swap ? family.first : family.second) + 1, family.year);
    for (int32_t child : family.children) std::fprintf(out, "1 CHIL @I%d@\n", child + 1);
  }
  std::fputs("0 TRLR\n", out);
  return shape;
}

}  // namespace kr::bench
