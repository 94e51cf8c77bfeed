#pragma once

// The report window's layout generator: the cellar report built from the
// window's definition, shown in the registered preview, modally.

#include "etats/frmetats.h"
#include "livre/constructionlivre.h"

namespace vinorium::livre {

// The definition the report window holds, by its keys.
DefinitionLivre DefinitionDepuisFenetre(const etats::TfrmEtats& fenetre, bool paysage);

class GenerateurLivre final : public etats::GenerateurEtats {
  public:
    // Builds the report on the program's connection, sets its orientation,
    // previews it and returns once the preview has closed. Throws when no
    // preview is registered.
    void Visualise(etats::TfrmEtats& fenetre, bool paysage) override;
};

// Installs the generator once for the life of the program.
void InstalleGenerateurLivre();

}  // namespace vinorium::livre
