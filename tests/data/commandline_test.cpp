// What the programs say about themselves: --help, --version and the manual
// page, written from one description per program.

#include "data/commandline.h"
#include "data/paths.h"

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace vinorium::test {
namespace {

using commandline::Program;

class EachProgram : public ::testing::TestWithParam<Program> {
  protected:
    const commandline::Description& d() const { return commandline::description(GetParam()); }
    QString name() const { return QString::fromUtf8(d().name); }
};

TEST_P(EachProgram, HelpShowsUsageEveryOptionAndFitsATerminal) {
    const QString help = commandline::helpText(GetParam());
    EXPECT_TRUE(help.startsWith("Usage : " + name() + " ")) << help.toStdString();
    std::vector<const char*> names = {"-h, --help", "--version"};
    for (const commandline::Option& o : d().options) {
        names.push_back(o.name);
    }
    for (const char* option : names) {
        EXPECT_TRUE(help.contains(QStringLiteral("\n  ") + QString::fromUtf8(option) + QLatin1Char(' ')))
            << option << " missing from\n"
            << help.toStdString();
    }
    for (const QString& line : help.split(QLatin1Char('\n'))) {
        // The guide's folder is wherever the program runs from (a build folder
        // may be deep): the text around it must fit.
        EXPECT_LE(QString(line).replace(paths::helpDir(), QStringLiteral("/usr/share/vinorium/help")).size(),
                  79)
            << line.toStdString();
        EXPECT_FALSE(line.endsWith(QLatin1Char(' '))) << line.toStdString();
        // French blanks stay before their sign: no line starts with ":" or ";".
        EXPECT_FALSE(line.startsWith(QLatin1Char(':')) || line.startsWith(QLatin1Char(';')))
            << line.toStdString();
    }
    EXPECT_FALSE(help.contains(QChar(0x00A0)));  // plain blanks on a terminal
    // The windowed programs name their guide, where the running program finds it.
    EXPECT_EQ(help.contains("Guide d'utilisation : " + paths::helpDir() + "/index.html"),
              GetParam() != Program::VinoriumSql);
}

TEST_P(EachProgram, VersionNamesTheProgramTheSuiteAndTheCellarLayout) {
    EXPECT_EQ(commandline::versionText(GetParam()),
              name() + " (Vinorium) " + commandline::version() + "\nFormat des caves : 3.0\n");
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$"))
                    .match(commandline::version())
                    .hasMatch());
}

TEST_P(EachProgram, ManualPageIsPlainRoffWithEveryOption) {
    const QString page = commandline::manPage(GetParam());
    EXPECT_TRUE(page.startsWith(".TH " + name().toUpper().replace("-", "\\-") + " 1 \""))
        << page.toStdString();
    for (const QChar c : page) {
        ASSERT_TRUE(c == QLatin1Char('\n') || (c.unicode() >= 0x20 && c.unicode() <= 0x7E))
            << "raw character U+" << std::hex << static_cast<unsigned>(c.unicode());
    }
    for (const char* section : {".SH NOM\n", ".SH SYNOPSIS\n", ".SH DESCRIPTION\n", ".SH OPTIONS\n",
                                ".SH CODE DE RETOUR\n", ".SH VOIR AUSSI\n"}) {
        EXPECT_TRUE(page.contains(QString::fromLatin1(section))) << section;
    }
    EXPECT_TRUE(page.contains(".B \\-h, \\-\\-help\n"));
    for (const commandline::Option& o : d().options) {
        EXPECT_TRUE(page.contains(".B " + QString::fromUtf8(o.name).replace("-", "\\-") + "\n")) << o.name;
    }
    // Only requests of the man macros start a line; text never does.
    const QRegularExpression request(QStringLiteral("^\\.(TH|nh|SH|B|BR|I|TP|PP|br)( |$)"));
    for (const QString& line : page.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('.')) || line.startsWith(QLatin1Char('\''))) {
            EXPECT_TRUE(request.match(line).hasMatch()) << line.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, EachProgram,
                         ::testing::Values(Program::Vinorium, Program::Migrevin, Program::VinoriumSql),
                         [](const ::testing::TestParamInfo<Program>& param) {
                             return std::string(param.param == Program::Vinorium   ? "vinorium"
                                                : param.param == Program::Migrevin ? "migrevin"
                                                                                   : "vinoriumsql");
                         });

TEST(ManualPage, EscapesFrenchTextForRoff) {
    const QString page = commandline::manPage(Program::Migrevin);
    // "é" as a named character, the blank before ":" unbreakable, hyphens as minus signs.
    EXPECT_TRUE(page.contains("mise \\[u00E0] jour des caves Vinorium")) << page.toStdString();
    EXPECT_TRUE(page.contains("par d\\[u00E9]faut\\~: choisissez"));
    EXPECT_TRUE(page.contains("\\[u00AB]\\~Mise \\[u00E0] jour\\~\\[u00BB]"));
    EXPECT_TRUE(page.contains(".BR vinorium (1),\n.BR vinorium\\-sql (1)\n"));
    // A backslash is printed, never read as an escape.
    EXPECT_TRUE(commandline::manPage(Program::VinoriumSql).contains("vide s'\\[u00E9]crit \\eN."));
}

// Which command lines the information options answer, and with what.
struct InformationCase {
    std::vector<const char*> arguments;  // after the program name
    const char* answer;                  // "help", "version" or "" (the program goes on)
};

class InformationOptions : public ::testing::TestWithParam<InformationCase> {};

TEST_P(InformationOptions, AnswerOnlyLeadingOptions) {
    std::vector<const char*> argv = {"migrevin"};
    argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    ::testing::internal::CaptureStdout();
    const std::optional<int> status =
        commandline::answerInformationOptions(Program::Migrevin, static_cast<int>(argv.size()), argv.data());
    const QString out = QString::fromStdString(::testing::internal::GetCapturedStdout());
    const std::string answer = GetParam().answer;
    if (answer.empty()) {
        EXPECT_FALSE(status.has_value());
        EXPECT_TRUE(out.isEmpty());
    } else {
        ASSERT_TRUE(status.has_value());
        EXPECT_EQ(*status, 0);
        EXPECT_EQ(out, answer == "help" ? commandline::helpText(Program::Migrevin)
                                        : commandline::versionText(Program::Migrevin));
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, InformationOptions,
    ::testing::Values(InformationCase{{"--help"}, "help"}, InformationCase{{"-h"}, "help"},
                      InformationCase{{"--version"}, "version"},
                      // Qt's own options may come first.
                      InformationCase{{"-reverse", "--version"}, "version"},
                      // The first one asked wins.
                      InformationCase{{"--version", "--help"}, "version"}, InformationCase{{}, ""},
                      // A folder, or anything after "--", is never an option.
                      InformationCase{{"/home/pierre/Cave", "--help"}, ""},
                      InformationCase{{"--", "--help"}, ""}, InformationCase{{"--helpme"}, ""},
                      InformationCase{{"-help"}, ""}));

TEST(Usage, NamesTheUsageAndTheHelpOption) {
    EXPECT_EQ(commandline::usageText(Program::VinoriumSql),
              "Usage : vinorium-sql [OPTION]... FICHIER [INSTRUCTION]...\n"
              "Essayez « vinorium-sql --help » pour plus d'informations.\n");
}

}  // namespace
}  // namespace vinorium::test
