// Exports of a laid-out report read back as their readers would: the CSV
// parsed as a spreadsheet does, the HTML parsed, the text looked at.

#include "reports/exports.h"
#include "reports/miseenpage.h"

#include "etattest.h"
#include "support/tempfolders.h"

#include <QFile>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace vinorium::reports {
namespace {

// Seventy wines at 30 per region make three groups of 30, 30 and 10, and the laid-out report spans
// at least two pages.
class Exports : public ::testing::Test {
  protected:
    void SetUp() override {
        etat_ = test::etatCave();
        std::vector<test::Vin> vins = test::vins(70, 30);
        // These names test quoting in the exports: a quote and a comma, a line break, and leading
        // and trailing spaces.
        vins[0].nom = QStringLiteral("Château \"Le Pin\", Pomerol");
        vins[1].nom = QStringLiteral("Deux\nlignes");
        vins[2].nom = QStringLiteral(" espacé ");
        vins[3].type = QStringLiteral("Blanc");
        source_ = test::lignes(vins);
        // A fixed date keeps the DATE expression the same on every run.
        doc_ = MiseEnPage::execute(*etat_, *source_, QDateTime(QDate(2026, 7, 14), QTime(10, 0)));
        // Each printed detail band, in document order, gives the cell texts that every export must
        // reproduce for that wine.
        for (const auto& [page, bande] : doc_->bandes(GenreBande::Detail)) {
            lignes_.push_back(doc_->textes(doc_->pages[static_cast<size_t>(page)], *bande));
        }
        ASSERT_EQ(lignes_.size(), 70u);
        ASSERT_GE(doc_->nombrePages(), 2);
    }

    // Writes the document to a scratch file and reads it back. A failed save or open is recorded,
    // but the test continues with whatever bytes were read.
    QByteArray enregistre(FormatFichier format, const QString& nom) {
        const QString fichier = dossiers_.scratch(nom);
        QString erreur;
        EXPECT_TRUE(EnregistreDocument(*doc_, format, fichier, &erreur)) << qPrintable(erreur);
        QFile f(fichier);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    vinorium::test::TempFolders dossiers_;
    std::unique_ptr<Etat> etat_;
    std::unique_ptr<LignesSimples> source_;
    std::shared_ptr<Document> doc_;
    std::vector<QStringList> lignes_;
};

TEST_F(Exports, TheCsvHoldsTheColumnTitlesThenOneRowPerLineWithTheSameValues) {
    const QByteArray octets = enregistre(FormatFichier::Csv, QStringLiteral("cave.csv"));
    // The three prefix bytes are checked and then skipped before the rest is decoded as UTF-8.
    ASSERT_TRUE(octets.startsWith("\xEF\xBB\xBF"));
    const QString texte = QString::fromUtf8(octets.mid(3));
    // Checked on the raw text: the field is quoted, its inner quotes are doubled, and its comma
    // stays inside.
    EXPECT_TRUE(texte.contains(QStringLiteral("\"Château \"\"Le Pin\"\", Pomerol\",")));
    const std::vector<QStringList> rangs = test::litCsv(texte);
    // One row of column titles plus one row per wine gives 71.
    ASSERT_EQ(rangs.size(), 71u);
    // The fifth cell holds the detail image's name from the list, the wine's type; no title sits
    // above it.
    EXPECT_EQ(rangs[0], QStringList({"Nom", "Année", "Prix", "Quantité", ""}));
    for (size_t i = 0; i < lignes_.size(); ++i) {
        EXPECT_EQ(rangs[i + 1], lignes_[i]) << i;
    }
    EXPECT_EQ(rangs[1][0], QStringLiteral("Château \"Le Pin\", Pomerol"));
    EXPECT_EQ(rangs[2][0], QStringLiteral("Deux\nlignes"));
    EXPECT_EQ(rangs[3][0], QStringLiteral(" espacé "));
    EXPECT_EQ(rangs[4][4], QStringLiteral("Blanc"));
    EXPECT_EQ(rangs[5], QStringList({"Vin 5", "2005", "15,50 €", "Qte : 6", "Rouge"}));
}

TEST_F(Exports, TheHtmlIsOnePageWithTheTitleTheGroupsAndEveryLine) {
    const QByteArray octets = enregistre(FormatFichier::Html, QStringLiteral("cave.html"));
    // The HTML is read as XML, so it must be well formed for this parse to succeed.
    QXmlStreamReader xml(octets);
    QString h1;
    std::vector<QStringList> rangs;
    QStringList groupes;
    QStringList rang;
    QString classe;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString nom = xml.name().toString();
            if (nom == QLatin1String("h1")) {
                h1 = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (nom == QLatin1String("tr")) {
                classe = xml.attributes().value(QLatin1String("class")).toString();
                rang.clear();
            } else if (nom == QLatin1String("td") || nom == QLatin1String("th")) {
                rang << xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("tr")) {
            // Rows with class "groupe" are group headers and rows without a class are detail
            // lines; other classes, such as the titles rows, are skipped.
            if (classe == QLatin1String("groupe")) {
                groupes << rang.join(QString());
            } else if (classe.isEmpty()) {
                rangs.push_back(rang);
            }
        }
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString()) << " line " << xml.lineNumber();
    EXPECT_EQ(h1, QStringLiteral("Liste des Vins par Region"));
    // The totals come from i%7+1 over each region. For region 3, wines 61–70 give remainders
    // 5,6,0,1,2,3,4,5,6,0, which sum to 32, plus 10 = 42.
    EXPECT_EQ(groupes, QStringList({"30 vins / 117 bouteillesRégion 1", "30 vins / 121 bouteillesRégion 2",
                                    "10 vins / 42 bouteillesRégion 3"}));
    ASSERT_EQ(rangs.size(), 70u);
    EXPECT_EQ(rangs[4], QStringList({"Vin 5", "2005", "15,50 €", "Qte : 6", ""}));
    EXPECT_EQ(octets.count("<span class=\"image image"), 70);
    // One HTML page means the column titles appear once per group and are never reprinted for a
    // page break.
    EXPECT_EQ(octets.count("class=\"titres\""), 3);  // once per group, never for a new page
    EXPECT_FALSE(octets.contains("Page 1"));
    // #ff5d5d is kRougeBande, the detail strip's colour.
    EXPECT_TRUE(octets.contains("linear-gradient(to right, #ff5d5d 0, #ffffff 75px)"));
}

TEST_F(Exports, TheTextKeepsEachPageAndPlacesTheCellsInColumns) {
    const QString texte = QString::fromUtf8(enregistre(FormatFichier::Texte, QStringLiteral("cave.txt")));
    // Pages are separated by a form feed followed by a newline, so this split must give one piece
    // per laid-out page.
    const QStringList pages = texte.split(QStringLiteral("\f\n"));
    ASSERT_EQ(pages.size(), doc_->nombrePages());
    const QStringList lignes = pages[0].split(QLatin1Char('\n'));
    EXPECT_EQ(lignes[0], QStringLiteral("Liste des Vins par Region"));
    EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("Région 1")));
    EXPECT_TRUE(lignes[1].endsWith(QStringLiteral("30 vins / 117 bouteilles")));
    const qsizetype fin = lignes[1].size();
    const QString vin5 = *std::find_if(lignes.begin(), lignes.end(),
                                       [](const QString& l) { return l.contains(QLatin1String("Vin 5 ")); });
    EXPECT_EQ(vin5.indexOf(QStringLiteral("Vin 5")), 2);
    EXPECT_EQ(vin5.indexOf(QStringLiteral("2005")), 28);
    EXPECT_EQ(vin5.indexOf(QStringLiteral("15,50 €")), 33);
    EXPECT_TRUE(vin5.endsWith(QLatin1String("Rouge")));
    // In the text export, the name's line break becomes a space.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Deux lignes")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Page 2")));
    EXPECT_GT(fin, 100);
}

// The extension is matched without regard to case, and a missing or unknown extension gives no
// format.
TEST(FormatsFichiers, TheExtensionChoosesTheFormat) {
    EXPECT_EQ(FormatDuFichier(QStringLiteral("/tmp/cave.QRP")), FormatFichier::Etat);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave.qrp")), FormatFichier::Etat);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave.TXT")), FormatFichier::Texte);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave.csv")), FormatFichier::Csv);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave.htm")), FormatFichier::Html);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave.html")), FormatFichier::Html);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave.Pdf")), FormatFichier::Pdf);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave")), std::nullopt);
    EXPECT_EQ(FormatDuFichier(QStringLiteral("cave.doc")), std::nullopt);
    EXPECT_TRUE(FiltresEnregistrement().startsWith(QStringLiteral("États Vinorium (*.QRP *.qrp);;")));
}

}  // namespace
}  // namespace vinorium::reports
