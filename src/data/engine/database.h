#pragma once

// The cellar engine's connection: one cellar file (SQLite underneath) reached
// through SQL in the Jet dialect. Every statement handed to the engine is Jet
// text; the engine translates it and runs it.
//
// A cellar at rest is one file: tables, stored queries (kept with their Jet
// text) and data. While a connection is open it holds a shared lock on the file;
// an exclusive connection holds an exclusive one, so an exclusive open fails
// while any other connection, of this process or another, has the file open.

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <stdexcept>

struct sqlite3;

namespace vinorium::data {

// Every failure of the engine: a French message meant for the user.
class EngineError : public std::runtime_error {
  public:
    explicit EngineError(const QString& message);
    const QString& message() const { return message_; }

  private:
    QString message_;
};

class Query;

namespace engine {
struct DatabasePrivate;
}

class Database {
  public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Connects to a cellar file. Fails (EngineError) for a missing file, a file
    // that is not a cellar, a file without read or write permission, and a file
    // held by an exclusive connection; with exclusive, also while any other
    // connection holds it. An open connection is closed first.
    void open(const QString& path, bool exclusive = false);
    // Resolves an alias of the alias registry to its "Path" and opens that file.
    void openAlias(const QString& alias, bool exclusive = false);
    // The "Path" of an alias in the alias registry; empty when the alias or its
    // value is missing.
    static QString aliasPath(const QString& alias);
    void close();
    bool isOpen() const;
    QString path() const;
    // The alias given to openAlias; empty after a plain open.
    QString aliasName() const;
    bool isExclusive() const;

    // What the first bytes and the size of a file say of it, before SQLite
    // reads it: header is the file's first 100 bytes (fewer when it is
    // shorter). A file cut short keeps a sound header: its page count, or the
    // size that is not a whole number of pages, shows it.
    enum class FileShape { Empty, NotSqlite, Truncated, Sound };
    static FileShape shapeOf(const QByteArray& header, qint64 size);

    // Creates a new empty cellar file (no tables). Refused when the file exists.
    static void createEmpty(const QString& path);
    // Copies a closed cellar into a new, compacted file. The destination must
    // not exist; the source must not be held exclusively.
    static void compact(const QString& source, const QString& destination);

    // Runs one Jet statement of any kind; a SELECT runs and its rows are dropped.
    // Also accepts BEGIN TRANSACTION, COMMIT and ROLLBACK.
    // Returns the number of rows changed by INSERT, UPDATE and DELETE (else 0).
    int execute(const QString& sql);

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Stored queries (query definitions), by case-insensitive name.
    QStringList queryDefNames() const;
    bool hasQueryDef(const QString& name) const;
    // The Jet text of a stored query; fails when there is none of that name.
    QString queryDefSql(const QString& name) const;
    // Replaces the text of an existing stored query (fails when missing); the
    // queries reading it follow the new text.
    void setQueryDefSql(const QString& name, const QString& sql);
    // Adds a stored query; fails when a table or query of that name exists.
    void createQueryDef(const QString& name, const QString& sql);
    void deleteQueryDef(const QString& name);

    // Renames a column of a table, keeping its data. Stored queries that still
    // name the old column fail when used until they are rewritten.
    void renameColumn(const QString& table, const QString& oldName, const QString& newName);

    // Names of the user tables (no stored queries), in creation order.
    QStringList tableNames() const;
    // Column names of a table or of a stored query, in order; fails when unknown.
    QStringList fieldNames(const QString& table) const;

    // The SQLite text the engine runs for a Jet statement (for tools and tests).
    // A cross-tab gives the text of its first step.
    QString translate(const QString& sql);

    // Engine internals (query objects, tools).
    engine::DatabasePrivate* d() const { return d_.get(); }
    sqlite3* handle() const;

  private:
    std::unique_ptr<engine::DatabasePrivate> d_;
};

// Holds a file against every other program while a tool copies it and then
// replaces it whole (the upgrade tool): the engine's own lock, exclusively,
// and SQLite's own EXCLUSIVE lock, which every SQLite program respects. The
// hold is refused at once while anyone else has the file open, and their
// journal is never touched. A journal left by a program that died is played
// back first, as any SQLite reader does, and a file in WAL mode gets its log
// written back into it, so that the file alone holds all its data. Apart from
// that the holder only reads the file.
//
// The file is read through the hold's own descriptors only: a second
// descriptor on it, closed, would drop SQLite's locks (they are per process).
class FileHold {
  public:
    enum class Refusal {
        Busy,          // another connection, of this engine or of any SQLite program, has it open
        NotADatabase,  // SQLite cannot read it as a database
        Unreachable,   // it cannot be opened at all
    };
    class Refused : public EngineError {
      public:
        Refused(Refusal refusal, const QString& message) : EngineError(message), refusal_(refusal) {}
        Refusal refusal() const { return refusal_; }

      private:
        Refusal refusal_;
    };

    FileHold() = default;
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    // Takes both locks; a reader that is just finishing gets a moment, a
    // writer does not. Throws Refused.
    void acquire(const QString& path);
    void release();
    bool isHeld() const { return db_ != nullptr; }

    // SQLite's check of the file's structure: empty when sound, else the
    // first fault found.
    QString check();
    // Whether a table of that name (compared without case) exists.
    bool hasTable(const QString& table);
    // The value of a column in the first row of a table; null when the table
    // has no row. Fails (EngineError) for an unknown table or column.
    QVariant firstValue(const QString& table, const QString& column);
    // Copies the held file byte for byte into a new file with the same
    // permissions, on disk before this returns. Fails (EngineError) when the
    // destination exists or cannot be written; nothing of it is left then.
    void copyTo(const QString& destination);
    // Writes the held file to disk, content and size.
    void sync();

  private:
    sqlite3* db_ = nullptr;
    int fd_ = -1;
    QString path_;
};

}  // namespace vinorium::data
