#pragma once

// The program's report files (extension QRP): the laid-out pages of a
// report, to be shown and printed again later exactly as they were.
//
// Layout of a file (numbers big-endian):
//   "VINORIUM-ETAT\n"          14 bytes, the signature
//   version                    quint16 (1)
//   length                     quint64, bytes of the contents
//   SHA-256 of the contents    32 bytes
//   contents                   QDataStream (Qt 6.4): title, page size and
//                              orientation, date, preview settings, fonts
//                              (QFont::toString), pictures (name, PNG),
//                              drawings (QPicture data), then the pages:
//                              placed bands, then instructions.
// A file is checked whole before use: signature, version, length, checksum,
// then every count, kind and index of its contents.

#include "reports/document.h"

#include <QString>

#include <memory>

namespace vinorium::reports {

inline constexpr quint16 kVersionFichierEtat = 1;

// Writes the document, whole or not at all. false with a French message.
bool EcritFichierEtat(const Document& document, const QString& fichier, QString* erreur);

// Reads a report file: the document, or nothing with a French message
// (missing file, not a report of the program, damaged, written by a newer
// version).
std::shared_ptr<Document> LitFichierEtat(const QString& fichier, QString* erreur);

}  // namespace vinorium::reports
