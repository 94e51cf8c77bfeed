#pragma once

// Saving laid-out pages: the program's report file, and the exports a
// spreadsheet, a text editor or a browser reads.
//
//   Texte  every page as plain text (UTF-8): each text at a column matching
//          its place across the page, one line per line of print, the
//          names of pictures in their place, pages separated by a form feed.
//   CSV    the table of the report's lines (UTF-8 with its byte order mark,
//          "," between fields, fields quoted as spreadsheets expect: inside
//          double quotes, doubled, when they hold a comma, a double quote, a
//          line break or blanks at either end; lines end with CR LF). First
//          the column titles when the report has a band of them, then one
//          row per detail line; cells are matched to columns by their
//          position across the page. Other bands are left out.
//   HTML   the whole report on a single page: the title band, then a table
//          with the group bands (a row across), the column titles and the
//          lines; pictures inline. Page headers, page footers and headers
//          printed again on a new page are left out.
//   PDF    the pages as printed (peinture.h).

#include "reports/document.h"

#include <QString>

#include <optional>

namespace vinorium::reports {

enum class FormatFichier { Etat, Texte, Csv, Html, Pdf };

// The format a file name asks for by its extension (without case: qrp,
// txt, csv, htm or html, pdf); nothing for any other.
std::optional<FormatFichier> FormatDuFichier(const QString& fichier);
// The save dialog's file types, the report file first, as a Qt name filter.
QString FiltresEnregistrement();
// The open dialog's file type.
QString FiltreOuverture();
// The extension given to a name that has none, for that format.
QString ExtensionDe(FormatFichier format);

QString TexteDocument(const Document& document);
QString CsvDocument(const Document& document);
QString HtmlDocument(const Document& document);

// Writes the document in that format, whole or not at all. false with a French message.
bool EnregistreDocument(const Document& document, FormatFichier format, const QString& fichier,
                        QString* erreur);

}  // namespace vinorium::reports
