// Exports of laid-out pages: plain text, CSV, HTML, and the choice of
// format by file name.

#include "reports/exports.h"

#include "reports/fichieretat.h"
#include "reports/peinture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>

namespace vinorium::reports {

namespace {

// Report pixels per character of the text export (7-point Arial averages about 5).
constexpr double kPixelsParCaractere = 6.0;

// Pictures count only when they carry a name, and texts only when not empty. Shapes, lines,
// gradients and drawings never count.
bool estContenu(const Instruction& ins) {
    return (ins.genre == GenreInstruction::Texte || ins.genre == GenreInstruction::Image) &&
           !ins.texte.isEmpty();
}

// The columns of the report's lines: the left edges of the texts and
// pictures of the detail bands, from the left of the band.
class Tableau {
  public:
    // Gathers the left edge, relative to its band, of every text and picture in every detail band
    // of all pages, pictures without a name included. Edges are rounded to 0.1 px: 9.96 and 10.04
    // both become 10.0, and sorting and deduplicating then leave one column per distinct edge.
    explicit Tableau(const Document& d) {
        std::vector<double> bords;
        for (const Page& p : d.pages) {
            for (const BandePlacee& b : p.bandes) {
                if (b.genre != GenreBande::Detail) {
                    continue;
                }
                for (int i = b.premiere; i < b.premiere + b.nombre; ++i) {
                    const Instruction& ins = p.instructions[static_cast<size_t>(i)];
                    if (ins.genre == GenreInstruction::Texte || ins.genre == GenreInstruction::Image) {
                        bords.push_back(std::round((ins.rect.left() - b.rect.left()) * 10) / 10);
                    }
                }
            }
        }
        std::sort(bords.begin(), bords.end());
        bords.erase(std::unique(bords.begin(), bords.end()), bords.end());
        colonnes_ = std::move(bords);
    }

    int nombre() const { return static_cast<int>(colonnes_.size()); }

    // The column nearest to a left edge.
    int colonne(double x) const {
        int meilleure = 0;
        double ecart = 1e300;
        for (size_t i = 0; i < colonnes_.size(); ++i) {
            const double e = std::fabs(colonnes_[i] - x);
            if (e < ecart) {
                ecart = e;
                meilleure = static_cast<int>(i);
            }
        }
        return meilleure;
    }

    // The cells of a band, one per column (a column holding two texts joins them).
    std::vector<const Instruction*> cellules(const Page& p, const BandePlacee& b, QStringList& textes) const {
        std::vector<const Instruction*> premieres(colonnes_.size(), nullptr);
        textes = QStringList(static_cast<qsizetype>(colonnes_.size()), QString());
        // With no columns, colonne() would still return 0 and index the empty lists, so return
        // before the loop.
        if (colonnes_.empty()) {
            return premieres;
        }
        for (int i = b.premiere; i < b.premiere + b.nombre; ++i) {
            const Instruction& ins = p.instructions[static_cast<size_t>(i)];
            if (ins.genre != GenreInstruction::Texte && ins.genre != GenreInstruction::Image) {
                continue;
            }
            const int c = colonne(ins.rect.left() - b.rect.left());
            QString& t = textes[c];
            if (!ins.texte.isEmpty()) {
                t = t.isEmpty() ? ins.texte : t + QLatin1Char(' ') + ins.texte;
            }
            if (!premieres[static_cast<size_t>(c)]) {
                premieres[static_cast<size_t>(c)] = &ins;
            }
        }
        return premieres;
    }

  private:
    std::vector<double> colonnes_;
};

// The lines of print of a band: its texts grouped by their top edge, each
// line left to right.
std::vector<std::vector<const Instruction*>> lignesDe(const Page& p, const BandePlacee& b) {
    // Texts are stably sorted by top edge. Each line is anchored at its first text, and a text
    // joins it while its top is within 3 px of that anchor: tops 0, 2 and 3 share a line, 3.5
    // starts a new one. Each line is then ordered left to right.
    std::vector<const Instruction*> elements;
    for (int i = b.premiere; i < b.premiere + b.nombre; ++i) {
        const Instruction& ins = p.instructions[static_cast<size_t>(i)];
        if (estContenu(ins)) {
            elements.push_back(&ins);
        }
    }
    std::stable_sort(elements.begin(), elements.end(), [](const Instruction* x, const Instruction* y) {
        return x->rect.top() < y->rect.top();
    });
    std::vector<std::vector<const Instruction*>> lignes;
    double haut = -1e300;
    for (const Instruction* ins : elements) {
        if (lignes.empty() || ins->rect.top() - haut > 3.0) {
            lignes.emplace_back();
            haut = ins->rect.top();
        }
        lignes.back().push_back(ins);
    }
    for (auto& l : lignes) {
        std::stable_sort(l.begin(), l.end(), [](const Instruction* x, const Instruction* y) {
            return x->rect.left() < y->rect.left();
        });
    }
    return lignes;
}

QString uneLigne(QString t) {
    // CRLF is replaced first so it becomes a single space instead of two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return t;
}

// A field is quoted when it holds a comma, a quote or a line break, or when it starts or ends with
// a space. Inner quotes are doubled, so 12,5 € becomes "12,5 €".
QString champCsv(const QString& t) {
    const bool guillemets = t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('"')) ||
                            t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')) ||
                            (!t.isEmpty() && (t.front().isSpace() || t.back().isSpace()));
    if (!guillemets) {
        return t;
    }
    QString q = t;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString html(const QString& t) {
    return t.toHtmlEscaped();
}

// Alpha is dropped; the result is #rrggbb.
QString couleurHtml(QRgb c) {
    return QColor(c).name(QColor::HexRgb);
}

}  // namespace

// Matching is on the last suffix without case, so Cave.QRP and cave.qrp are both report files. A
// name with no suffix or an unknown one gives nullopt.
std::optional<FormatFichier> FormatDuFichier(const QString& fichier) {
    const QString s = QFileInfo(fichier).suffix().toLower();
    if (s == QLatin1String("qrp")) {
        return FormatFichier::Etat;
    }
    if (s == QLatin1String("txt")) {
        return FormatFichier::Texte;
    }
    if (s == QLatin1String("csv")) {
        return FormatFichier::Csv;
    }
    if (s == QLatin1String("htm") || s == QLatin1String("html")) {
        return FormatFichier::Html;
    }
    if (s == QLatin1String("pdf")) {
        return FormatFichier::Pdf;
    }
    return std::nullopt;
}

QString FiltresEnregistrement() {
    return QStringLiteral(
        "États Vinorium (*.QRP *.qrp);;Texte (*.txt);;CSV, séparateur virgule (*.csv);;"
        "Page HTML (*.html *.htm);;Document PDF (*.pdf)");
}

QString FiltreOuverture() {
    return QStringLiteral("États Vinorium (*.QRP *.qrp)");
}

// The return after the switch covers values outside the enumeration.
QString ExtensionDe(FormatFichier format) {
    switch (format) {
        case FormatFichier::Etat:
            return QStringLiteral("QRP");
        case FormatFichier::Texte:
            return QStringLiteral("txt");
        case FormatFichier::Csv:
            return QStringLiteral("csv");
        case FormatFichier::Html:
            return QStringLiteral("html");
        case FormatFichier::Pdf:
            return QStringLiteral("pdf");
    }
    return QStringLiteral("QRP");
}

// ---------------------------------------------------------------- plain text

QString TexteDocument(const Document& d) {
    // Pages are separated by a form feed and a newline. Each text is placed at the character
    // column of its left edge, at 6 report pixels per character.
    QString sortie;
    for (size_t n = 0; n < d.pages.size(); ++n) {
        if (n > 0) {
            sortie += QStringLiteral("\f\n");
        }
        const Page& p = d.pages[n];
        for (const BandePlacee& b : p.bandes) {
            for (const auto& ligne : lignesDe(p, b)) {
                QString l;
                for (const Instruction* ins : ligne) {
                    const QString t = uneLigne(ins->texte);
                    double x = ins->rect.left() - b.rect.left();
                    // A right-aligned text is placed by its right edge minus its estimated width.
                    // For "12,50" ending 200 px from the band's left, x = 200 − 5 × 6 = 170, which
                    // gives column 28.
                    if (ins->genre == GenreInstruction::Texte && ins->alignement == Alignement::Droite) {
                        x = ins->rect.right() - b.rect.left() - t.size() * kPixelsParCaractere;
                    } else if (ins->genre == GenreInstruction::Texte &&
                               ins->alignement == Alignement::Centre) {
                        x = ins->rect.center().x() - b.rect.left() - t.size() * kPixelsParCaractere / 2;
                    }
                    // Negative positions are clamped to column 0.
                    qsizetype colonne = std::max<qsizetype>(0, std::lround(x / kPixelsParCaractere));
                    if (!l.isEmpty()) {
                        // A later text on the same line always starts at least one space after the
                        // previous one, so texts never overlap. The padding count below is
                        // therefore never negative.
                        colonne = std::max(colonne, l.size() + 1);
                    }
                    l += QString(colonne - l.size(), QLatin1Char(' '));
                    l += t;
                }
                sortie += l + QLatin1Char('\n');
            }
        }
    }
    return sortie;
}

// ---------------------------------------------------------------- CSV

QString CsvDocument(const Document& d) {
    // Column titles are written once, from the first band flagged titresColonnes that is not a
    // repeated group header. After that, every detail band becomes one row with one field per
    // column. Rows end with CRLF.
    const Tableau tableau(d);
    QString sortie;
    const auto ecritLigne = [&sortie](const QStringList& champs) {
        QStringList q;
        for (const QString& c : champs) {
            q << champCsv(c);
        }
        sortie += q.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    bool titres = false;
    for (const Page& p : d.pages) {
        for (const BandePlacee& b : p.bandes) {
            QStringList textes;
            if (b.titresColonnes && !titres && !b.repetee) {
                tableau.cellules(p, b, textes);
                ecritLigne(textes);
                titres = true;
            } else if (b.genre == GenreBande::Detail) {
                tableau.cellules(p, b, textes);
                ecritLigne(textes);
            }
        }
    }
    return sortie;
}

// ---------------------------------------------------------------- HTML

QString HtmlDocument(const Document& d) {
    // At least one column, so the colspan of the other rows stays valid when no detail band has
    // any text.
    const Tableau tableau(d);
    const int colonnes = std::max(1, tableau.nombre());
    QString style = QStringLiteral(
        "body { font-family: Arial, Helvetica, sans-serif; font-size: 9pt; color: #000; margin: 1.5em; }\n"
        "h1 { font-family: 'Century Gothic', sans-serif; font-weight: normal; color: #800000; "
        "font-size: 16pt; text-align: center; }\n"
        "p.titre { color: #800000; margin: 0.2em 0; text-align: center; }\n"
        "table { border-collapse: collapse; width: 100%; margin-top: 1em; }\n"
        "td, th { padding: 1px 6px; vertical-align: top; text-align: left; }\n"
        "th { color: #800000; font-weight: normal; border-bottom: 2px solid #800000; }\n"
        "tr.groupe td { font-family: 'Century Gothic', sans-serif; color: #800000; font-size: 10pt; "
        "border-bottom: 2px solid #800000; padding-top: 12px; }\n"
        "span.droite { float: right; }\n"
        "span.image { display: inline-block; width: 14px; height: 14px; background-size: contain; "
        "background-repeat: no-repeat; }\n");
    // Each document image becomes a CSS class holding it as a base64 PNG. The class number is the
    // image's index, which is what Image instructions store, so cells can refer to it.
    for (size_t i = 0; i < d.images.size(); ++i) {
        QByteArray png;
        QBuffer tampon(&png);
        tampon.open(QIODevice::WriteOnly);
        d.images[i].image.save(&tampon, "PNG");
        style += QStringLiteral(".image%1 { background-image: url(data:image/png;base64,%2); }\n")
                     .arg(i)
                     .arg(QString::fromLatin1(png.toBase64()));
    }
    QString titre;
    QString corps;
    // Point size of a text's font. It is 0 for other instructions and for a font index outside the
    // document's fonts.
    const auto tailleDe = [&d](const Instruction& ins) {
        return ins.genre == GenreInstruction::Texte && ins.police < d.polices.size()
                   ? d.polices[ins.police].pointSizeF()
                   : 0.0;
    };
    for (const Page& p : d.pages) {
        for (const BandePlacee& b : p.bandes) {
            // Page headers and footers are left out, and group headers repeated at a page top are
            // left out, so the HTML shows each group once.
            if (b.genre == GenreBande::EnTetePage || b.genre == GenreBande::PiedPage || b.repetee) {
                continue;
            }
            if (b.genre == GenreBande::Titre) {
                // The largest text is the heading; the other lines follow it.
                double plusGrande = 0;
                for (int i = b.premiere; i < b.premiere + b.nombre; ++i) {
                    const Instruction& ins = p.instructions[static_cast<size_t>(i)];
                    if (estContenu(ins)) {
                        plusGrande = std::max(plusGrande, tailleDe(ins));
                    }
                }
                for (const auto& ligne : lignesDe(p, b)) {
                    QStringList t;
                    QStringList entete;
                    for (const Instruction* ins : ligne) {
                        (tailleDe(*ins) == plusGrande && plusGrande > 0 ? entete : t)
                            << html(uneLigne(ins->texte));
                    }
                    if (!entete.isEmpty()) {
                        titre += QStringLiteral("<h1>%1</h1>\n").arg(entete.join(QLatin1Char(' ')));
                    }
                    if (!t.isEmpty()) {
                        titre += QStringLiteral("<p class=\"titre\">%1</p>\n")
                                     .arg(t.join(QStringLiteral(" &#160; &#160; ")));
                    }
                }
                continue;
            }
            if (b.genre == GenreBande::Detail || b.titresColonnes) {
                QStringList textes;
                const std::vector<const Instruction*> premieres = tableau.cellules(p, b, textes);
                const char* balise = b.titresColonnes ? "th" : "td";
                QString bande;
                for (int c = 0; c < tableau.nombre(); ++c) {
                    QString cellule;
                    const Instruction* ins = premieres[static_cast<size_t>(c)];
                    // A column whose first instruction is a picture shows that picture, titled
                    // with its name. Otherwise the column shows its joined texts.
                    if (ins && ins->genre == GenreInstruction::Image) {
                        cellule = QStringLiteral("<span class=\"image image%1\" title=\"%2\"></span>")
                                      .arg(ins->image)
                                      .arg(html(ins->texte));
                    } else {
                        cellule = html(textes[c]);
                    }
                    QString attributs;
                    if (c == 0) {
                        // The line's colour strip, as a gradient behind its first cell.
                        for (int i = b.premiere; i < b.premiere + b.nombre; ++i) {
                            const Instruction& g = p.instructions[static_cast<size_t>(i)];
                            if (g.genre == GenreInstruction::Degrade && g.rect.width() > 0) {
                                attributs =
                                    QStringLiteral(
                                        " style=\"background: linear-gradient(to right, %1 0, %2 %3px)\"")
                                        .arg(couleurHtml(g.couleur), couleurHtml(g.fond))
                                        .arg(std::lround(g.rect.width() * g.epaisseur));
                                break;
                            }
                        }
                    }
                    // The multi-argument arg substitutes all placeholders in one pass, so a % sign
                    // inside a cell's text is never taken for a placeholder.
                    bande += QStringLiteral("<%1%2>%3</%1>").arg(QLatin1String(balise), attributs, cellule);
                }
                corps += QStringLiteral("<tr%1>%2</tr>\n")
                             .arg(b.titresColonnes ? QStringLiteral(" class=\"titres\"") : QString(), bande);
                continue;
            }
            // Any remaining band, such as a group header or footer or the summary, becomes one row
            // spanning every column. Right-aligned texts go into a span floated right, placed
            // before the left texts so the float lines up with them. Bands without texts are
            // skipped.
            QStringList gauche;
            QStringList droite;
            for (const auto& ligne : lignesDe(p, b)) {
                for (const Instruction* ins : ligne) {
                    (ins->genre == GenreInstruction::Texte && ins->alignement == Alignement::Droite ? droite
                                                                                                    : gauche)
                        << html(uneLigne(ins->texte));
                }
            }
            if (gauche.isEmpty() && droite.isEmpty()) {
                continue;
            }
            corps += QStringLiteral("<tr class=\"groupe\"><td colspan=\"%1\">%2%3</td></tr>\n")
                         .arg(colonnes)
                         .arg(droite.isEmpty() ? QString()
                                               : QStringLiteral("<span class=\"droite\">%1</span>")
                                                     .arg(droite.join(QLatin1Char(' '))),
                              gauche.join(QLatin1Char(' ')));
        }
    }
    // Title and style are substituted in one pass, so "%2" inside the title stays as it is.
    QString sortie =
        QStringLiteral(
            "<!DOCTYPE html>\n<html lang=\"fr\">\n<head>\n<meta charset=\"utf-8\"/>\n"
            "<meta name=\"generator\" content=\"Vinorium\"/>\n<title>%1</title>\n<style>\n%2</style>\n"
            "</head>\n<body>\n")
            .arg(html(d.titre), style);
    sortie += titre;
    // The table is written only when at least one row was produced.
    if (!corps.isEmpty()) {
        sortie += QStringLiteral("<table>\n") + corps + QStringLiteral("</table>\n");
    }
    sortie += QStringLiteral("</body>\n</html>\n");
    return sortie;
}

// ---------------------------------------------------------------- saving

bool EnregistreDocument(const Document& d, FormatFichier format, const QString& fichier, QString* erreur) {
    // Report files and PDF go to their own writers. The text formats are encoded as UTF-8, and CSV
    // is prefixed with the UTF-8 byte order mark.
    QByteArray octets;
    switch (format) {
        case FormatFichier::Etat:
            return EcritFichierEtat(d, fichier, erreur);
        case FormatFichier::Pdf:
            return EcritPdf(d, fichier, erreur);
        case FormatFichier::Texte:
            octets = TexteDocument(d).toUtf8();
            break;
        case FormatFichier::Csv:
            octets = QByteArrayLiteral("\xEF\xBB\xBF") + CsvDocument(d).toUtf8();
            break;
        case FormatFichier::Html:
            octets = HtmlDocument(d).toUtf8();
            break;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves any existing file untouched. The message is set only when erreur is not null.
    QSaveFile sortie(fichier);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(octets) != octets.size() || !sortie.commit()) {
        if (erreur) {
            *erreur = QStringLiteral("Impossible d'écrire le fichier « %1 » : %2")
                          .arg(fichier, sortie.errorString());
        }
        return false;
    }
    return true;
}

}  // namespace vinorium::reports
