#pragma once

// Helpers of the upgrade tests: file contents, a cellar's content read by
// SQLite alone, the log of a run, the real program.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>

// Texts shown as texts in the failures of the upgrade tests.
inline void PrintTo(const QString& texte, std::ostream* os) {
    *os << '"' << texte.toStdString() << '"';
}

namespace vinorium::test {

inline QByteArray contenuFichier(const QString& chemin) {
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Everything a cellar file holds, read by SQLite alone and without writing
// anything: its schema, then each table (by name) with its rows in order, one
// line per row. Two cellars with the same content give the same lines.
inline QStringList contenuBase(const QString& chemin) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(chemin).constData(), &db, SQLITE_OPEN_READONLY, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return {QStringLiteral("<illisible>")};
    }
    auto lignes = [db](const QString& sql) {
        QStringList sortie;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            sortie << QStringLiteral("<%1>").arg(QString::fromUtf8(sqlite3_errmsg(db)));
        }
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList valeurs;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* texte = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                valeurs << (texte ? QString::fromUtf8(texte) : QStringLiteral("<Null>"));
            }
            sortie << valeurs.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        return sortie;
    };
    QStringList contenu =
        lignes(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    for (const QString& table :
         lignes(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        contenu << QLatin1Char('[') + table + QLatin1Char(']');
        contenu << lignes(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
    }
    sqlite3_close(db);
    return contenu;
}

// The lines of LogMigrevin.txt in a folder; empty when there is none.
inline QStringList journalMigrevin(const QString& dossier) {
    QFile f(QDir(dossier).filePath(QStringLiteral("LogMigrevin.txt")));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    QStringList lignes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lignes.isEmpty() && lignes.last().isEmpty()) {
        lignes.removeLast();
    }
    return lignes;
}

inline QString programme(const char* nom) {
    return QStringLiteral(VINORIUM_BINARY_DIR) + QString::fromUtf8(nom);
}

// Runs migrevin with the arguments (in the test's settings folders and on the
// offscreen platform, inherited) and returns its exit code.
inline int lanceMigrevin(const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(programme("/src/upgrade/migrevin"), arguments);
    EXPECT_TRUE(p.waitForStarted()) << p.errorString().toStdString();
    EXPECT_TRUE(p.waitForFinished(120000));
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace vinorium::test
