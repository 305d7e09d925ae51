// The mapping of GEDCOM records to PAF records, through the whole import of small files.
#include "gedcom/gedcom_mapping.h"
#include "gedcom/import_report.h"

#include <fmt/core.h>
#include <gtest/gtest.h>

#include "gedcom_test_support.h"
#include "paf/date_fields.h"

namespace kr {
namespace {

using test::Gedcom;

// Wraps the records in a header and trailer, with a bar for each line end, and expects no refusal.
// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value.
GedcomImport Imported(const std::string& records) {
  GedcomImport import = ReadGedcomImport(Gedcom(records));
  EXPECT_EQ(import.refusal, "");
  return import;
}

TEST(GedcomMappingTest, RinsMarriagesAndChainsFollowTheOrderOfTheFile) {
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 NAME Adam /Ash/|1 SEX M|1 FAMS @F2@|1 FAMS @F1@|"
      "0 @I2@ INDI|1 NAME Eve /Birch/|1 SEX F|1 FAMS @F1@|"
      "0 @I3@ INDI|1 NAME Lil /Cedar/|1 SEX F|1 FAMS @F2@|"
      "0 @I4@ INDI|1 NAME Cain /Ash/|1 SEX M|1 FAMC @F1@|1 FAMC @F2@|"
      "0 @I5@ INDI|1 NAME Abel /Ash/|1 SEX M|1 FAMC @F1@|"
      "0 @F1@ FAM|1 HUSB @I1@|1 WIFE @I2@|1 CHIL @I5@|1 CHIL @I4@|"
      "0 @F2@ FAM|1 HUSB @I1@|1 WIFE @I3@|1 CHIL @I4@");
  // RINs and marriage numbers are indexes that start at 1, and a link of 0 ends a chain. F1
  // becomes marriage 1 and F2 marriage 2 by their place in the file.
  const PafRecords& r = import.records;
  ASSERT_EQ(import.individuals, 5);
  ASSERT_EQ(import.marriages, 2);
  EXPECT_EQ(test::FullName(r, 3), "Lil|||Cedar|");
  // Adam's marriages in the order of his FAMS lines.
  EXPECT_EQ(r.individuals[1].FirstMarriage, 2);
  // Adam's chain runs from 2 to 1 and ends, although F1 comes first in the file.
  EXPECT_EQ(r.marriages[2].HusbandNextMarriage, 1);
  EXPECT_EQ(r.marriages[1].HusbandNextMarriage, 0);
  EXPECT_EQ(r.individuals[2].FirstMarriage, 1);
  EXPECT_EQ(r.individuals[3].FirstMarriage, 2);
  // Children in CHIL order; Cain's first FAMC is his parents' marriage, the second family
  // leaves him out.
  EXPECT_EQ(r.marriages[1].FirstChild, 5);
  // The chain is 5, then 4, then the end: Abel is listed first in F1 though his record comes after
  // Cain's.
  EXPECT_EQ(r.individuals[5].NextSibling, 4);
  EXPECT_EQ(r.individuals[4].NextSibling, 0);
  EXPECT_EQ(r.individuals[4].ParentsMarriage, 1);
  // Cain was this family's sole child, so without him the chain is empty.
  EXPECT_EQ(r.marriages[2].FirstChild, 0);
  EXPECT_EQ(test::CountOf(import, ImportLoss::SecondFamily), 1);
}

TEST(GedcomMappingTest, NamesFillGivenNamesSurnameAndTitle) {
  struct Case {
    std::string lines;
    std::string name;  // Given1|Given2|Given3|Surname|Title
  };
  const Case cases[] = {
      {"1 NAME Ann Beth Cora Dora Ella /Fox/ Jr.", "Ann|Beth|Cora Dora Ella|Fox|Jr."},
      {"1 NAME John /Smith/|2 NSFX III", "John|||Smith|III"},
      {"1 NAME John /Smith/|2 NPFX Rev.", "John|||Smith|Rev."},
      {"1 NAME Rev. John /Smith/|2 NPFX Rev.", "John|||Smith|Rev."},
      {"1 NAME John /Smith/|2 NPFX Rev.|2 NSFX Jr.", "John|||Smith|Jr."},
      {"1 NAME John /Smith/|1 TITL Duke", "John|||Smith|Duke"},
      {"1 NAME John /Smith/ Sr.|2 NSFX Jr.|1 TITL Duke", "John|||Smith|Sr."},
      {"1 NAME John /Smith/|1 NAME Jack /Smythe/", "John|||Smith|"},
      {"1 NAME /Smith/", "|||Smith|"},
      {"1 NAME Bartholomew-Alexander /Featherstonehaugh-Smythe/",
       "Bartholomew-Alex|||Featherstonehaug|"},
      {"1 SEX M", "||||"},
      // The pieces are taken over the value: a "/" in a given name is no surname.
      {"1 NAME a/b/c /Smith/|2 GIVN a/b/c|2 SURN Smith", "a/b/c|||Smith|"},
      {"1 NAME a/b /Smith/ Jr.|2 GIVN a/b|2 SURN Smith", "a/b|||Smith|Jr."},
      {"1 NAME Jan /van Berg/|2 GIVN Jan|2 SPFX van|2 SURN Berg", "Jan|||van Berg|"},
      {"1 NAME Ann Beth /Fox/|2 GIVN Ann", "Ann|||Fox|"},
  };
  for (const Case& c : cases) {
    const GedcomImport import = Imported("0 @I1@ INDI|" + c.lines);
    EXPECT_EQ(test::FullName(import.records, 1), c.name) << c.lines;
  }
  const GedcomImport cut = Imported("0 @I1@ INDI|" + cases[9].lines);
  EXPECT_EQ(test::CountOf(cut, ImportLoss::TextCut), 2);
  EXPECT_EQ(cut.log.Entries()[0].line, 6);
}

TEST(GedcomMappingTest, SexIsMOrFAsWrittenAndAnythingElseUnknown) {
  const std::pair<std::string, char> cases[] = {
      {"1 SEX M", 'M'}, {"1 SEX F", 'F'}, {"1 SEX m", 'M'}, {"1 SEX U", '?'},
      {"1 SEX X", '?'}, {"1 SEX", '?'},   {"1 NAME A /B/", ' '},
  };
  // A person without a SEX line gets a blank, while a SEX line without a value gives the question
  // mark for unknown.
  for (const auto& [line, sex] : cases) {
    const GedcomImport import = Imported("0 @I1@ INDI|" + line);
    EXPECT_EQ(import.records.individuals[1].Sex, sex) << line;
  }
  // U already means unknown and loses nothing, so it is not logged; X is stored the same way but
  // does lose something.
  EXPECT_EQ(test::CountOf(Imported("0 @I1@ INDI|1 SEX U"), ImportLoss::SexOther), 0);
  EXPECT_EQ(test::CountOf(Imported("0 @I1@ INDI|1 SEX X"), ImportLoss::SexOther), 1);
}

TEST(GedcomMappingTest, TheFirstOfEachEventGivesItsDateAndPlace) {
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 BIRT|2 DATE 12 JAN 1850|2 PLAC Leeds, Yorkshire, England|"
      "1 BIRT|2 DATE 1851|1 BAPM|2 DATE 20 JAN 1850|1 CHR|2 DATE 19 JAN 1850|2 PLAC St Peter|"
      "1 DEAT|2 DATE EST 1900|1 BURI|2 PLAC A, B, C, D, E|"
      "0 @I2@ INDI|1 BAPM|2 DATE 3 MAR 1901|2 PLAC Holy Trinity");
  const IndividualRecord& first = import.records.individuals[1];
  // The first BIRT gives the whole event, and the one of 1851 changes nothing.
  EXPECT_EQ(first.BirthDate, EncodeDate("12 JAN 1850"));
  // CHR is preferred to BAPM even when the BAPM comes first, as here. The second person has no
  // CHR, so there the BAPM fills the christening fields.
  EXPECT_EQ(first.ChristeningDate, EncodeDate("19 JAN 1850"));
  EXPECT_EQ(first.DeathDate, EncodeDate("ABT 1900"));
  // A place without a date leaves the date field empty.
  EXPECT_EQ(first.BurialDate, DateField{});
  EXPECT_EQ(test::NameText(import.records, first.BirthPlace[2]), "England");
  EXPECT_EQ(test::NameText(import.records, first.ChristeningPlace[0]), "St Peter");
  // There are four place fields, so the fifth part is joined to the fourth and logged as
  // PlaceJoined.
  EXPECT_EQ(test::NameText(import.records, first.BurialPlace[3]), "D, E");
  const IndividualRecord& second = import.records.individuals[2];
  EXPECT_EQ(second.ChristeningDate, EncodeDate("3 MAR 1901"));
  EXPECT_EQ(test::NameText(import.records, second.ChristeningPlace[0]), "Holy Trinity");
  EXPECT_EQ(test::CountOf(import, ImportLoss::DataNotHeld), 2);  // the second BIRT, the BAPM
  EXPECT_EQ(test::CountOf(import, ImportLoss::DateApproximated), 1);
  EXPECT_EQ(test::CountOf(import, ImportLoss::PlaceJoined), 1);
}

TEST(GedcomMappingTest, IdTextIsTheXrefWhenItFitsElseTheRefn) {
  const GedcomImport import = Imported(
      "0 @I0044@ INDI|"
      "0 @ABCDEFGHIJ@ INDI|"
      "0 @ABCDEFGHIJK@ INDI|1 REFN 17-A|"
      "0 @ABCDEFGHIJK@ INDI|1 REFN 12345678901|"
      "0 INDI|1 NAME No /Xref/");
  // Returns the field at its full width with the blanks that pad it, so the checks below cover the
  // padding too.
  auto id = [&import](int32_t rin) {
    const auto& text = import.records.individuals[rin].IdText;
    return std::string(text.begin(), text.end());
  };
  EXPECT_EQ(id(1), "I0044     ");
  EXPECT_EQ(id(2), "ABCDEFGHIJ");
  // The field holds 10 characters. This xref has 11, so the REFN takes its place, and nothing
  // counts as lost.
  EXPECT_EQ(id(3), "17-A      ");
  // Neither the xref nor the REFN of 11 characters fits, which gives the one IdentifierLost. The
  // record also repeats the xref of the one before and is still imported with a RIN of its own.
  EXPECT_EQ(id(4), "          ");
  EXPECT_EQ(id(5), "          ");
  EXPECT_EQ(test::CountOf(import, ImportLoss::IdentifierLost), 1);
  EXPECT_EQ(test::CountOf(import, ImportLoss::DuplicateIdentifier), 1);
}

// Every person's own marriages walked as the report does: a man through HusbandNextMarriage,
// anyone else through WifeNextMarriage; the spouse shown is the other slot.
std::vector<std::pair<int32_t, int32_t>> OwnMarriages(const PafRecords& r, int32_t rin) {
  std::vector<std::pair<int32_t, int32_t>> walked;  // marriage, spouse
  const bool man = r.individuals[rin].Sex == 'M';
  // Ends at link 0 or after ten marriages, so a chain that loops fails the comparison instead of
  // running forever.
  for (int32_t m = r.individuals[rin].FirstMarriage; m != 0 && walked.size() < 10;) {
    const MarriageRecord& marriage = r.marriages[m];
    walked.push_back({m, man ? marriage.Wife : marriage.Husband});
    m = man ? marriage.HusbandNextMarriage : marriage.WifeNextMarriage;
  }
  return walked;
}

TEST(GedcomMappingTest, SpousesGoWhereTheReadersRuleCanWalkTheirMarriages) {
  using Walk = std::vector<std::pair<int32_t, int32_t>>;
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 SEX M|1 FAMS @F1@|1 FAMS @F2@|1 FAMS @F3@|"
      "0 @I2@ INDI|1 SEX F|1 FAMS @F1@|"
      "0 @I3@ INDI|1 SEX F|1 FAMS @F2@|"
      "0 @I4@ INDI|1 SEX M|1 FAMS @F3@|1 FAMS @F4@|"
      "0 @I5@ INDI|1 SEX U|1 FAMS @F4@|"
      "0 @F1@ FAM|1 HUSB @I2@|1 WIFE @I1@|"   // the slots swapped
      "0 @F2@ FAM|1 WIFE @I3@|1 HUSB @I1@|"   // as it should be
      "0 @F3@ FAM|1 HUSB @I1@|1 WIFE @I4@|"   // two men
      "0 @F4@ FAM|1 HUSB @I5@|1 WIFE @I4@");  // a man in the wife's place, unknown sex beside
  const PafRecords& r = import.records;
  EXPECT_EQ(r.marriages[1].Husband, 1);
  EXPECT_EQ(r.marriages[1].Wife, 2);
  // Marriage 1 had its slots swapped to put the man in the husband's place; otherwise his walk
  // would follow the wife's link there. Marriage 3 still shows RIN 4 as his spouse.
  EXPECT_EQ(OwnMarriages(r, 1), (Walk{{1, 2}, {2, 3}, {3, 4}}));
  EXPECT_EQ(OwnMarriages(r, 2), (Walk{{1, 1}}));
  EXPECT_EQ(OwnMarriages(r, 3), (Walk{{2, 1}}));
  // I4 would see himself as the spouse in the wife's place of F3; F4 is swapped for him.
  EXPECT_EQ(r.marriages[4].Husband, 4);
  EXPECT_EQ(OwnMarriages(r, 4), (Walk{{4, 5}}));
  EXPECT_EQ(OwnMarriages(r, 5), (Walk{{4, 4}}));
  // The entry is for I4 in F3. Two men cannot both have the husband's place, so that marriage is
  // kept out of his chain and he begins at marriage 4.
  EXPECT_EQ(test::CountOf(import, ImportLoss::SpouseOutOfChain), 1);
}

TEST(GedcomMappingTest, LinksGivenOnOneSideAreFollowedAndBrokenOnesLeftOut) {
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 SEX M|1 FAMS @F9@|"
      "0 @I2@ INDI|1 SEX F|1 FAMS @F1@|"
      "0 @I3@ INDI|1 FAMC @F1@|"
      "0 @I4@ INDI|"
      "0 @F1@ FAM|1 HUSB @I1@|1 WIFE @I2@|1 CHIL @I4@|1 CHIL @I99@");
  const PafRecords& r = import.records;
  EXPECT_EQ(r.individuals[1].FirstMarriage, 1);  // HUSB without a FAMS for it
  EXPECT_EQ(r.marriages[1].FirstChild, 4);       // CHIL without a FAMC
  // Children named by CHIL come first, and a child known just from its own FAMC is added behind
  // them.
  EXPECT_EQ(r.individuals[4].NextSibling, 3);    // FAMC without a CHIL
  EXPECT_EQ(r.individuals[3].ParentsMarriage, 1);
  // The two are the family F9 and the child I99.
  EXPECT_EQ(test::CountOf(import, ImportLoss::MissingRecord), 2);
  // The three links that one side alone gives are I1 as husband, I4 as child and I3 through FAMC.
  // I2 and F1 name each other, so they add none.
  EXPECT_EQ(test::CountOf(import, ImportLoss::OneSidedLink), 3);
}

TEST(GedcomMappingTest, LinksRepeatedAreTakenOnce) {
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 SEX M|1 FAMS @F1@|1 FAMS @F1@|1 FAMS @F2@|1 FAMS @F1@|"
      "0 @I2@ INDI|1 FAMC @F1@|1 FAMC @F1@|"
      "0 @F1@ FAM|1 HUSB @I1@|1 CHIL @I2@|1 CHIL @I2@|"
      "0 @F2@ FAM|1 HUSB @I1@");
  const PafRecords& r = import.records;
  // The four FAMS lines make two marriages, in the order of their first mention. The spouse is 0
  // because neither family has a wife.
  EXPECT_EQ(OwnMarriages(r, 1), (std::vector<std::pair<int32_t, int32_t>>{{1, 0}, {2, 0}}));
  EXPECT_EQ(r.marriages[1].FirstChild, 2);
  // Taking the repeated CHIL again would make this person their own next sibling and the chain
  // endless.
  EXPECT_EQ(r.individuals[2].NextSibling, 0);
  EXPECT_EQ(import.log.Entries().size(), 0u);
}

TEST(GedcomMappingTest, APersonWhoWouldBeTheirOwnAncestorLosesTheLinkThatClosesTheLoop) {
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 SEX M|1 FAMC @F1@|1 FAMS @F2@|"
      "0 @I2@ INDI|1 SEX M|1 FAMC @F2@|1 FAMS @F1@|"
      "0 @I3@ INDI|1 SEX M|1 FAMC @F3@|1 FAMS @F3@|"
      "0 @F1@ FAM|1 HUSB @I2@|1 CHIL @I1@|"
      "0 @F2@ FAM|1 HUSB @I1@|1 CHIL @I2@|"
      "0 @F3@ FAM|1 HUSB @I3@|1 CHIL @I3@");
  const PafRecords& r = import.records;
  // One entry for each loop: I1 and I2 are each other's father, and I3 is his own.
  EXPECT_EQ(test::CountOf(import, ImportLoss::OwnAncestor), 2);
  EXPECT_EQ(r.individuals[3].ParentsMarriage, 0);
  // The link is cut at both ends, so the family does not list a child who no longer names it as
  // parents.
  EXPECT_EQ(r.marriages[3].FirstChild, 0);
  // Exactly one of the two has lost his parents. Which of them is left open, since cutting either
  // link ends the loop.
  EXPECT_NE(r.individuals[1].ParentsMarriage == 0, r.individuals[2].ParentsMarriage == 0);
}

// The name list holds a text once whatever its letter case, in the spelling met first; each
// later spelling is said where it stands.
TEST(GedcomMappingTest, ASpellingJoinedWithAnEarlierOneIsSaid) {
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 NAME Joseph /LeRoy/|1 BIRT|2 PLAC Lyon|"
      "0 @I2@ INDI|1 NAME Charles /Leroy/|"
      "0 @I3@ INDI|1 NAME Anne /PARIS/|1 DEAT|2 PLAC Paris|"
      "0 @I4@ INDI|1 NAME Jean /LeRoy/");
  EXPECT_EQ(test::FullName(import.records, 2), "Charles|||LeRoy|");
  std::vector<std::pair<int32_t, std::string>> joined;
  for (const ImportLogEntry& entry : import.log.Entries()) {
    if (entry.kind == ImportLoss::SpellingJoined) joined.emplace_back(entry.line, entry.detail);
  }
  EXPECT_EQ(joined, (std::vector<std::pair<int32_t, std::string>>{
                        {10, "\"Leroy\" held as \"LeRoy\""}, {14, "\"Paris\" held as \"PARIS\""}}));
  EXPECT_NE(ImportSummary(import, "f.ged", "d").find(
                "      2 texts held in the spelling of an earlier one that differs only in letter "
                "case: Leroy as LeRoy, Paris as PARIS\n"),
            std::string::npos)
      << ImportSummary(import, "f.ged", "d");
}

// An adoptive family written first does not make the adopters the parents: the report would
// call their parents grandparents by blood.
TEST(GedcomMappingTest, TheBirthFamilyIsTheParentsWhateverFamilyComesFirst) {
  struct Case {
    const char* links;
    int32_t parents;
    const char* logged;  // the SecondFamily entry; empty for none
  };
  const Case cases[] = {
      {"1 FAMC @F1@|2 PEDI adopted|1 FAMC @F2@|2 PEDI birth", 2,
       "@I3@ is a child of @F2@ by birth; @F1@ (PEDI adopted) is left out"},
      {"1 FAMC @F1@|2 PEDI foster|1 FAMC @F2@", 2,
       "@I3@ is a child of @F2@ by birth; @F1@ (PEDI foster) is left out"},
      {"1 FAMC @F1@|1 FAMC @F2@|2 PEDI ADOPTED", 1,
       "@I3@ is a child of @F1@ by birth; @F2@ (PEDI ADOPTED) is left out"},
      {"1 FAMC @F1@|2 PEDI adopted|1 FAMC @F2@|2 PEDI foster", 1,
       "@I3@ is a child of @F1@ already; @F2@ is left out"},
  };
  for (const Case& c : cases) {
    const GedcomImport import = Imported(
        std::string("0 @I1@ INDI|1 SEX M|1 FAMS @F1@|0 @I2@ INDI|1 SEX M|1 FAMS @F2@|"
                    "0 @I3@ INDI|") +
        c.links + "|0 @F1@ FAM|1 HUSB @I1@|0 @F2@ FAM|1 HUSB @I2@");
    EXPECT_EQ(import.records.individuals[3].ParentsMarriage, c.parents) << c.links;
    std::string logged;
    for (const ImportLogEntry& entry : import.log.Entries()) {
      if (entry.kind == ImportLoss::SecondFamily) logged = entry.detail;
    }
    EXPECT_EQ(logged, c.logged) << c.links;
  }
}

// A FAMC of a family the person is a spouse in is said once, as what it is, and the person's
// other family is their parents'.
TEST(GedcomMappingTest, AFamilyOfOnesOwnIsNeverOnesParents) {
  const GedcomImport import = Imported(
      "0 @I1@ INDI|1 SEX M|1 FAMC @F73@|1 FAMC @F10@|1 FAMS @F73@|"
      "0 @I2@ INDI|1 SEX M|1 FAMS @F10@|"
      "0 @F73@ FAM|1 HUSB @I1@|1 CHIL @I1@|"
      "0 @F10@ FAM|1 HUSB @I2@");
  EXPECT_EQ(import.records.individuals[1].ParentsMarriage, 2);
  ASSERT_EQ(test::CountOf(import, ImportLoss::OwnAncestor), 1);
  EXPECT_EQ(test::CountOf(import, ImportLoss::SecondFamily), 0);
  for (const ImportLogEntry& entry : import.log.Entries()) {
    if (entry.kind != ImportLoss::OwnAncestor) continue;
    EXPECT_EQ(entry.line, 7);
    EXPECT_EQ(entry.detail,
              "@I1@ is a spouse in @F73@, so would be their own parent; the link is left out");
  }
}

// Makes the given number of empty records with xrefs X1, X2 and so on, so that none repeats.
std::string ManyRecords(int count, const std::string& record) {
  std::string text;
  for (int n = 1; n <= count; ++n) text += "0 @X" + std::to_string(n) + "@ " + record + "|";
  return text;
}

TEST(GedcomMappingTest, MoreRecordsThanTheDatabaseCanNumberAreRefused) {
  // The highest number allowed is tried first and must pass; one more is refused, so the limit is
  // held from both sides.
  EXPECT_EQ(ReadGedcomImport(Gedcom(ManyRecords(32767, "INDI"))).refusal, "");
  EXPECT_EQ(ReadGedcomImport(Gedcom(ManyRecords(32768, "INDI"))).refusal,
            "32768 individuals; a PAF database holds at most 32767");
  EXPECT_EQ(ReadGedcomImport(Gedcom(ManyRecords(32768, "FAM"))).refusal,
            "32768 families; a PAF database holds at most 32767");
  std::string names;
  // Every person brings four new texts, three given names and a surname, which makes 4 * 11000 =
  // 44000. The 11000 individuals are well within their own limit, so the refusal can come from the
  // names alone.
  for (int n = 0; n < 11000; ++n) {
    names += fmt::format("0 INDI|1 NAME A{0} B{0} C{0} /D{0}/|", n);
  }
  EXPECT_EQ(ReadGedcomImport(Gedcom(names)).refusal,
            "44000 distinct name texts; a PAF database holds at most 32767");
}

}  // namespace
}  // namespace kr
