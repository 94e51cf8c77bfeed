#pragma once

// The management of the cellars, without a window: the alias list, creating a
// cellar (a copy of the default one, or an existing file attached), renaming a
// cellar (its alias and its file together), removing an alias (the file
// stays) and switching the running program to another cellar.
//
// Every question and message goes through the dialog service. Each operation
// either completes or leaves the alias registry, the cellar files and the list
// exactly as they were: a step that fails undoes the steps before it. The
// cellar in use and the default cellar are never renamed or removed, whether
// reached by their own alias or by another alias naming the same file.

#include "data/dialogservice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vinorium::data {
class Database;
}

namespace vinorium::options {

// The alias registry and the file operations the management needs. The
// default implementation works on the settings store and the file system;
// tests replace single operations to make a step fail.
class OperationsBases {
  public:
    virtual ~OperationsBases() = default;

    // The alias names in registry order; nothing when the key cannot be opened.
    virtual std::optional<QStringList> aliases();
    // The Path of an alias; nothing when its key cannot be opened, empty when
    // the key has no Path.
    virtual std::optional<QString> cheminAlias(const QString& alias);
    // Creates the alias key (it must not exist) with its Path. False when
    // anything fails; nothing is left of it then.
    virtual bool creeAlias(const QString& alias, const QString& chemin);
    // Removes an alias key. False when it cannot be removed.
    virtual bool supprimeAlias(const QString& alias);

    virtual bool existe(const QString& fichier);
    // Why a file cannot be opened as a cellar; nothing when it can.
    virtual std::optional<QString> refusBase(const QString& fichier);
    // Copies a cellar into a new file, never over an existing one; on failure
    // nothing of the new file is left and raison says why.
    virtual bool copie(const QString& source, const QString& destination, QString& raison);
    // Renames a file, never over an existing one.
    virtual bool renomme(const QString& de, const QString& vers);
    virtual bool supprimeFichier(const QString& fichier);
    // Connects a connection to the cellar of an alias (EngineError when it cannot).
    virtual void connecte(data::Database& db, const QString& alias);
};

// One row of the alias list.
struct LigneAlias {
    QString nom;     // the alias
    QString statut;  // "Actif" for the cellar in use, else empty
    QString chemin;  // the Path, "?" when the alias's key cannot be opened
    bool parDefaut = false;

    // The name as the list shows it: "Vinorium (base par défaut)" for the default row.
    QString nomAffiche() const;
};

// What the switch needs of the main window.
class HoteBascule {
  public:
    virtual ~HoteBascule() = default;
    // Commits the field being edited.
    virtual void SimulerSortieChamp() = 0;
    // The save prompt: Yes, No or Cancel.
    virtual DialogService::Answer ValideMaj(bool ask, bool withCancel) = 0;
    // Saves the card; false when the save failed (its error shown).
    virtual bool SauveVin() = 0;
    virtual void EffaceVin() = 0;
    // Deselects the wine list and runs the window's creation again on the
    // connection dbBase as it now is.
    virtual void RecreeFenetre() = 0;
};

// Checks a typed alias name: the French message of its fault, or nothing when
// it can be an alias and a file name. An empty name is not checked here.
std::optional<QString> RefusNomAlias(const QString& nom);

class GestionBases {
  public:
    static QString aliasParDefaut() { return QStringLiteral("Vinorium"); }

    // ops: nullptr uses the default operations.
    explicit GestionBases(OperationsBases* ops = nullptr);

    // Reads the alias list from the registry; the row of the alias in use
    // (programme().AliasCourant) is marked "Actif".
    void Charge();
    const QList<LigneAlias>& lignes() const { return lignes_; }

    // Whether a typed name is taken: "Vinorium" in any case, or a row whose
    // name begins with it (without case).
    bool AliasExiste(const QString& nom) const;

    // "&Créer": asks the name, then attaches the existing file of that name
    // next to the default cellar or makes it as a copy of the default cellar;
    // true when a row was added at the end.
    bool Cree();
    // "&Renommer" on row i: the alias and its file together.
    bool Renomme(int i);
    // "&Supprimer" on row i: the alias only.
    bool Supprime(int i);
    // "&Se reconnecter" on row i: the save prompt, a trial connection, the
    // layout check, then the program's connection moves to that cellar and
    // the main window is created again. A failure leaves the program on its
    // current cellar. True when the program now runs on row i's cellar.
    bool Reconnecte(int i, HoteBascule& hote);

  private:
    // The refusal of a rename or a removal of row i, shown; true when refused.
    bool Protegee(int i) const;
    // Asks a new name; nothing when abandoned or refused (message shown).
    std::optional<QString> DemandeNom(const QString& titre, const QString& invite) const;

    OperationsBases defaut_;
    OperationsBases* ops_;
    QList<LigneAlias> lignes_;
};

}  // namespace vinorium::options
