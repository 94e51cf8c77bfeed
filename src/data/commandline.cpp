// The three programs' descriptions, and what is written from them: the --help
// text, the --version line and the manual page.

#include "data/commandline.h"

#include "data/buildconfig.h"
#include "data/paths.h"
#include "data/schema.h"

#include <QStringList>

#include <cstdio>
#include <cstring>

namespace vinorium::commandline {

namespace {

// These two are appended after each program's own options by shownOptions, so they come last in
// both the --help list and the manual page's OPTIONS section. Their argument is nullptr, so
// optionLabel shows the name alone.
const Option kHelp = {"-h, --help", nullptr, "Affiche cette aide et se termine."};
const Option kVersion = {"--version", nullptr, "Affiche la version du programme et se termine."};

// The environment entries shared by vinorium and migrevin. vinorium-sql's description leaves
// environment empty, so section() writes no ENVIRONNEMENT heading for it.
const std::vector<Entry> kFolders = {
    {"VINORIUM_CONFIG_DIR",
     "Dossier des réglages, à la place de $XDG_CONFIG_HOME/Vinorium (par défaut ~/.config/Vinorium)."},
    {"VINORIUM_DATA_DIR",
     "Dossier des données (cave par défaut, étiquettes), à la place de $XDG_DATA_HOME/Vinorium "
     "(par défaut ~/.local/share/Vinorium)."},
};

// The cellar files common to the first two programs' FICHIERS lists. They are joined to each
// program's own entries with the operator+ below.
const std::vector<Entry> kCellarFiles = {
    {"~/.config/Vinorium/Aliases.ini", "La liste des caves connues : leur nom et le chemin de leur fichier."},
    {"~/.local/share/Vinorium/VINORIUM.MDB", "La cave par défaut, créée au premier lancement."},
};

// Joins two entry lists in order. a is taken by value, so the left operand is a fresh copy and b
// is appended to it. This lets the files lists be built inside the initialiser. Example: one entry
// + kCellarFiles (two) + two entries gives five entries, in that order.
std::vector<Entry> operator+(std::vector<Entry> a, const std::vector<Entry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built on the first call as a function-local static, in the order of Program's enumerators. Each
// brace block fills Description's fields by position: program, name, summary, usages, paragraphs,
// options, environment, files, exitStatus, seeAlso. Empty braces leave a list empty.
const std::vector<Description>& descriptions() {
    static const std::vector<Description> all = {
        {Program::Vinorium,
         "vinorium",
         "gestionnaire de cave à vin",
         {"[OPTION]"},
         {"Vinorium tient le carnet de votre cave : une fiche pour chaque vin (nom, récoltant, appellation "
          "et région, millésime, couleur, prix, cuvée, notes de dégustation, étiquette), les bouteilles "
          "entrées et sorties, leur place sur le plan de cave que vous dessinez. Il classe, cherche et "
          "compte vos vins, dit lesquels boire et lesquels laisser vieillir, imprime vos inventaires et "
          "dessine vos graphiques.",
          "Au premier lancement, Vinorium crée la cave par défaut VINORIUM.MDB dans le dossier des données "
          "et l'inscrit sous le nom « Vinorium ». Chaque cave est un fichier à elle ; vous pouvez en tenir "
          "plusieurs et choisir au démarrage celle à ouvrir.",
          "Une cave tenue avec une version ancienne du programme se met à jour avec migrevin(1).",
          "Les options ordinaires des programmes Qt (-style, -platform...) sont aussi acceptées."},
         {},
         kFolders,
         std::vector<Entry>{
             {"~/.config/Vinorium/Vinorium.ini",
              "Les réglages de la fenêtre, de la liste des vins et du démarrage."},
         } + kCellarFiles +
             std::vector<Entry>{
                 {"~/.local/share/Vinorium/Images/", "Les images d'étiquettes copiées par le programme."},
                 {"share/vinorium/help/index.html",
                  "Le guide d'utilisation, dans le dossier d'installation (/usr pour le paquet Debian) ; "
                  "« vinorium --help » affiche son chemin exact."},
             },
         {{"0", "Le programme s'est terminé normalement."},
          {"1", "Le démarrage a échoué (le message affiché dit pourquoi)."}},
         {Program::Migrevin, Program::VinoriumSql}},
        {Program::Migrevin,
         "migrevin",
         "mise à jour des caves Vinorium",
         {"[OPTION]", "[--] DOSSIER"},
         {"Migrevin met une cave tenue avec une version ancienne de Vinorium (formats 1.1 et 2.0) au "
          "format que Vinorium ouvre (3.0).",
          "Sans argument, il ouvre sa fenêtre sur le dossier de la cave par défaut : choisissez le dossier "
          "de la cave, puis cliquez sur « Mise à jour ». Avec un DOSSIER, il met à jour aussitôt le "
          "fichier VINORIUM.MDB de ce dossier en montrant sa fenêtre, puis se termine.",
          "Avant de modifier la cave, Migrevin en fait une copie de sauvegarde, Vinorium_sauve_11.mdb ou "
          "Vinorium_sauve_20.mdb, dans le même dossier ; si une étape échoue, la cave est remise comme "
          "avant. Il note chaque étape dans le fichier LogMigrevin.txt de ce dossier. Vinorium doit être "
          "fermé pendant la mise à jour."},
         {{"--", nullptr,
           "Termine les options : ce qui suit est le dossier, même s'il commence par un tiret."}},
         kFolders,
         kCellarFiles +
             std::vector<Entry>{
                 {"DOSSIER/LogMigrevin.txt", "Le journal des mises à jour faites dans ce dossier."},
             },
         {{"0", "La cave est au format actuel (ou la fenêtre a été fermée sans mise à jour demandée)."},
          {"1", "La mise à jour demandée sur la ligne de commande n'a pas abouti."}},
         {Program::Vinorium, Program::VinoriumSql}},
        {Program::VinoriumSql,
         "vinorium-sql",
         "instructions SQL sur une cave Vinorium",
         {"[OPTION]... FICHIER [INSTRUCTION]..."},
         {"vinorium-sql exécute des instructions SQL sur le fichier de cave FICHIER, exactement comme "
          "Vinorium les exécute : même dialecte, mêmes règles de comparaison des textes et des dates.",
          "Les instructions sont prises sur la ligne de commande ou, s'il n'y en a aucune, lues sur "
          "l'entrée standard, une par ligne (les lignes vides sont ignorées). Une instruction qui rend des "
          "lignes affiche une ligne d'en-tête avec les noms des colonnes, puis une ligne par "
          "enregistrement, les champs séparés par une tabulation ; une valeur vide s'écrit \\N.",
          "La première instruction en échec affiche le message du moteur sur la sortie d'erreur, et les "
          "suivantes ne sont pas exécutées."},
         {{"--create", nullptr, "Crée FICHIER, une cave vide sans table (refusé si FICHIER existe)."},
          {"--template", nullptr,
           "Crée FICHIER, une nouvelle cave par défaut avec toutes ses tables, ses options et la liste des "
           "appellations (refusé si FICHIER existe)."},
          {"--", nullptr, "Termine les options : ce qui suit est FICHIER, même s'il commence par un tiret."}},
         {},
         {},
         {{"0", "Toutes les instructions ont été exécutées."},
          {"1", "Une instruction a échoué, ou la ligne de commande est incomplète."}},
         {Program::Vinorium, Program::Migrevin}},
    };
    return all;
}

// The options shown for a program: its own, then --help and --version.
std::vector<Option> shownOptions(const Description& d) {
    // A copy, so --help and --version can be appended without touching the shared description.
    std::vector<Option> options = d.options;
    options.push_back(kHelp);
    options.push_back(kVersion);
    return options;
}

// The option's label in the first column: its name, then its argument after one space when it has
// one.
QString optionLabel(const Option& o) {
    QString label = QString::fromUtf8(o.name);
    if (o.argument) {
        label += QLatin1Char(' ') + QString::fromUtf8(o.argument);
    }
    return label;
}

// French typography keeps a blank before ":", ";", "»" and after "«" on the
// line of the sign: those blanks become no-break spaces (U+00A0).
// Example: "défaut : choisissez" never breaks before the colon.
QString withNoBreakSpaces(QString text) {
    // U+00A0 is built once and reused for every replacement.
    static const QString nbsp(QChar(0x00A0));
    // Each sign with a plain space before it gets a no-break space in its place. "!" and "?" are
    // handled the same way as the signs named above. Example: "réussi !" becomes "réussi" + U+00A0
    // + "!".
    for (const char* sign : {":", ";", "»", "!", "?"}) {
        text.replace(QLatin1Char(' ') + QString::fromUtf8(sign), nbsp + QString::fromUtf8(sign));
    }
    // The opening guillemet keeps its blank after it: "« Mise" becomes "«" + U+00A0 + "Mise".
    text.replace(QStringLiteral("« "), QStringLiteral("«") + nbsp);
    return text;
}

// Words of text laid in lines of at most width characters, each line
// starting with indent (the first with firstIndent).
QString wrap(const QString& plain, int width, const QString& firstIndent, const QString& indent) {
    // Blanks are made no-break before splitting. The split below cuts only on ordinary spaces, so
    // a sign stays glued to its word as a single word.
    const QString text = withNoBreakSpaces(plain);
    QString out;
    QString line = firstIndent;
    // A flag rather than line.isEmpty(): the line starts with its indent, so it is never empty.
    // The flag says whether a word has been laid on it yet.
    bool lineEmpty = true;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A line is flushed only when it already holds a word, so a word longer than width still
        // sits whole on its own line. The size counts the indent. Example at width 79: a
        // 75-character line plus a space plus a 5-character word makes 81 > 79, so the word starts
        // the next line.
        if (!lineEmpty && line.size() + 1 + word.size() > width) {
            out += line + QLatin1Char('\n');
            line = indent;
            lineEmpty = true;
        }
        if (!lineEmpty) {
            line += QLatin1Char(' ');
        }
        line += word;
        lineEmpty = false;
    }
    // The last line is always written, so an empty text still gives the first indent and a
    // newline.
    out += line + QLatin1Char('\n');
    // The no-break spaces become ordinary spaces again. They were needed only to keep the split
    // from cutting there.
    return out.replace(QChar(0x00A0), QLatin1Char(' '));
}

// "Usage : migrevin [OPTION]" then "   ou : migrevin [--] DOSSIER".
QString usageLines(const Description& d) {
    // "Usage : " and "   ou : " are both 8 characters, so the command names line up under each
    // other. An empty usages list gives an empty text.
    QString text;
    for (std::size_t i = 0; i < d.usages.size(); ++i) {
        text += (i == 0 ? QStringLiteral("Usage : ") : QStringLiteral("   ou : ")) +
                QString::fromUtf8(d.name) + QLatin1Char(' ') + QString::fromUtf8(d.usages[i]) +
                QLatin1Char('\n');
    }
    return text;
}

// Upper-cases only the first character. The summary is stored in lower case for the manual page's
// NOM line; helpText uses this form to open a sentence.
QString capitalised(const char* text) {
    QString s = QString::fromUtf8(text);
    if (!s.isEmpty()) {
        s[0] = s[0].toUpper();
    }
    return s;
}

// Text for roff: backslashes written \e, hyphens as minus signs (so that options
// can be copied from the page), letters beyond ASCII as named Unicode
// escapes, a leading dot or apostrophe guarded so it never reads as a request.
// Example: "« --help »" → "\[u00AB]\~\-\-help\~\[u00BB]".
QString roff(const QString& text) {
    QString out;
    // The text goes through withNoBreakSpaces first, so each U+00A0 reaches the branch below that
    // writes roff's unbreakable space \~.
    for (const QChar c : withNoBreakSpaces(text)) {
        if (c == QLatin1Char('\\')) {
            out += QStringLiteral("\\e");
        } else if (c == QLatin1Char('-')) {
            out += QStringLiteral("\\-");
        } else if (c.unicode() == 0x00A0) {
            out += QStringLiteral("\\~");
        } else if (c.unicode() > 0x7E) {
            out += QStringLiteral("\\[u%1]").arg(
                QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
        } else {
            out += c;
        }
    }
    // Only the start of the whole text is guarded. \& is a zero-width character, so the dot or
    // apostrophe is no longer the first character of the line.
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\''))) {
        out.prepend(QStringLiteral("\\&"));
    }
    return out;
}

// A term and its explanation, as the manual page lays them.
struct Item {
    QString term;
    QString text;
};

// Converts each UTF-8 entry into an Item, in the same order.
std::vector<Item> items(const std::vector<Entry>& entries) {
    std::vector<Item> out;
    for (const Entry& e : entries) {
        out.push_back({QString::fromUtf8(e.term), QString::fromUtf8(e.text)});
    }
    return out;
}

// Writes nothing at all for an empty list, so no section heading is left standing empty. Each
// entry becomes a .TP paragraph: the term on the tag line, bold with .B or italic with .I, and the
// explanation indented on the next line.
void section(QString& page, const char* title, const std::vector<Item>& entries, bool boldTerms) {
    if (entries.empty()) {
        return;
    }
    page += QStringLiteral(".SH %1\n").arg(roff(QString::fromUtf8(title)));
    for (const Item& e : entries) {
        page += QStringLiteral(".TP\n") + (boldTerms ? QStringLiteral(".B ") : QStringLiteral(".I ")) +
                roff(e.term) + QLatin1Char('\n') + roff(e.text) + QLatin1Char('\n');
    }
}

}  // namespace

// A linear search over the three descriptions. A Program with no description falls back on the
// first one (vinorium's) instead of failing.
const Description& description(Program program) {
    for (const Description& d : descriptions()) {
        if (d.program == program) {
            return d;
        }
    }
    return descriptions().front();
}

const std::vector<Program>& programs() {
    // The same order as descriptions().
    static const std::vector<Program> all = {Program::Vinorium, Program::Migrevin, Program::VinoriumSql};
    return all;
}

QString version() {
    return QStringLiteral(VINORIUM_VERSION);
}

// The second line gives the cellar layout as major.minor, derived from the integer
// schema::kLayout. Example: a layout of 30 gives 30 / 10 = 3 and 30 % 10 = 0, so "3.0".
QString versionText(Program program) {
    return QStringLiteral("%1 (Vinorium) %2\nFormat des caves : %3\n")
        .arg(QString::fromUtf8(description(program).name), version(),
             QStringLiteral("%1.%2").arg(data::schema::kLayout / 10).arg(data::schema::kLayout % 10));
}

QString helpText(Program program) {
    const Description& d = description(program);
    QString text = usageLines(d);
    // The summary is capitalised and closed with a period, so it reads as a sentence.
    text += capitalised(d.summary) + QStringLiteral(".\n");
    for (const char* paragraph : d.paragraphs) {
        // Each paragraph comes after a blank line and is wrapped at 79 columns with no indent.
        text += QLatin1Char('\n') + wrap(QString::fromUtf8(paragraph), 79, QString(), QString());
    }
    text += QStringLiteral("\nOptions :\n");
    const std::vector<Option> options = shownOptions(d);
    // column is the widest option label. Each first line is two spaces plus the label padded to
    // column + 2, so the text starts at column + 4. That is exactly the width of the continuation
    // indent. Example: a widest label of "-h, --help" (10 characters) puts every explanation at
    // column 14.
    qsizetype column = 0;
    for (const Option& o : options) {
        column = std::max(column, optionLabel(o).size());
    }
    const QString indent(static_cast<int>(column) + 4, QLatin1Char(' '));
    for (const Option& o : options) {
        text += wrap(QString::fromUtf8(o.text), 79,
                     QStringLiteral("  ") + optionLabel(o).leftJustified(column + 2), indent);
    }
    // vinorium-sql's help has no guide line. For the others the folder comes from
    // paths::helpDir().
    if (program != Program::VinoriumSql) {
        text += QStringLiteral("\nGuide d'utilisation : %1/index.html\n").arg(paths::helpDir());
    }
    return text;
}

QString manPage(Program program) {
    const Description& d = description(program);
    const QString name = QString::fromUtf8(d.name);
    QString page;
    // The .TH header: the name in upper case, section 1, the release date from the build
    // configuration, "Vinorium" and the version as source, then the manual's title. Its apostrophe
    // is written \[u2019].
    page += QStringLiteral(".TH %1 1 \"%2\" \"Vinorium %3\" \"Commandes de l\\[u2019]utilisateur\"\n")
                .arg(roff(name.toUpper()), QStringLiteral(VINORIUM_RELEASE_DATE), version());
    page += QStringLiteral(".nh\n");  // no hyphenation: names and paths stay whole
    // "name \- summary" is the conventional NOM line that man-page indexers read.
    page += QStringLiteral(".SH NOM\n%1 \\- %2\n").arg(roff(name), roff(QString::fromUtf8(d.summary)));
    page += QStringLiteral(".SH SYNOPSIS\n");
    // One synopsis line per usage: the command in bold with .B, then its arguments. .br forces a
    // line break between usages.
    for (std::size_t i = 0; i < d.usages.size(); ++i) {
        if (i > 0) {
            page += QStringLiteral(".br\n");
        }
        page += QStringLiteral(".B %1\n%2\n").arg(roff(name), roff(QString::fromUtf8(d.usages[i])));
    }
    page += QStringLiteral(".SH DESCRIPTION\n");
    // The paragraphs are separated by .PP, not by blank lines.
    for (std::size_t i = 0; i < d.paragraphs.size(); ++i) {
        if (i > 0) {
            page += QStringLiteral(".PP\n");
        }
        page += roff(QString::fromUtf8(d.paragraphs[i])) + QLatin1Char('\n');
    }
    // Built through shownOptions, so the page lists exactly the options --help shows, with --help
    // and --version last.
    std::vector<Item> options;
    for (const Option& o : shownOptions(d)) {
        options.push_back({optionLabel(o), QString::fromUtf8(o.text)});
    }
    section(page, "OPTIONS", options, true);
    section(page, "ENVIRONNEMENT", items(d.environment), true);
    // File paths are set in italic; the terms of the other sections are bold.
    section(page, "FICHIERS", items(d.files), false);
    section(page, "CODE DE RETOUR", items(d.exitStatus), true);
    // Each related program is written as ".BR name (1)", which alternates a bold name with a roman
    // "(1)". Every entry but the last gets a trailing comma. Example for migrevin: "vinorium (1),"
    // then "vinorium-sql (1)".
    if (!d.seeAlso.empty()) {
        page += QStringLiteral(".SH VOIR AUSSI\n");
        for (std::size_t i = 0; i < d.seeAlso.size(); ++i) {
            page += QStringLiteral(".BR %1 (1)%2\n")
                        .arg(roff(QString::fromUtf8(description(d.seeAlso[i]).name)),
                             i + 1 < d.seeAlso.size() ? QStringLiteral(",") : QString());
        }
    }
    return page;
}

std::optional<int> answerInformationOptions(Program program, int argc, const char* const* argv) {
    // Starts at 1 to skip the program's own name.
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // Scanning stops at the first argument that does not start with '-', and at "--". So in
        // "migrevin -- --help" the --help is the folder, and nothing is answered.
        if (arg[0] != '-' || std::strcmp(arg, "--") == 0) {
            break;
        }
        QString text;
        // Other options are skipped, not refused. Example: in "vinorium-sql --create --help",
        // --create is passed over and the help is printed.
        if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            text = helpText(program);
        } else if (std::strcmp(arg, "--version") == 0) {
            text = versionText(program);
        } else {
            continue;
        }
        // Written as raw UTF-8 bytes with fwrite and flushed before the status is returned. The
        // caller can then exit at once without losing the text.
        const QByteArray utf8 = text.toUtf8();
        std::fwrite(utf8.constData(), 1, static_cast<std::size_t>(utf8.size()), stdout);
        std::fflush(stdout);
        // The first information option wins: "--version --help" prints only the version line.
        return 0;
    }
    return std::nullopt;
}

// Used for a command line the program cannot use: the usage lines, then a hint naming the program.
QString usageText(Program program) {
    return usageLines(description(program)) +
           QStringLiteral("Essayez « %1 --help » pour plus d'informations.\n")
               .arg(QString::fromUtf8(description(program).name));
}

}  // namespace vinorium::commandline
