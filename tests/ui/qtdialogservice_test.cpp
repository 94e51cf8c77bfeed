// The Qt dialog service's save dialog, driven as a user would: a name typed
// without extension takes that of the file type chosen in the dialog.

#include "ui/qtdialogservice.h"
#include "support/tempfolders.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace vinorium::ui {
namespace {

TEST(QtDialogService, ASaveDialogGivesATypedNameTheExtensionOfTheChosenType) {
    vinorium::test::TempFolders dossiers;
    // The scratch file x is never created; only its parent folder is used as the dialog's starting
    // folder.
    const QString dossier = QFileInfo(dossiers.scratch(QStringLiteral("x"))).absolutePath();
    struct Cas {
        // Chosen by pressing Down that many times on the type list, starting from its first entry.
        int type;  // the file type chosen, counted from 0
        QString tape;
        QString attendu;
    };
    const std::vector<Cas> cas = {
        {0, QStringLiteral("cave"), QStringLiteral("cave.QRP")},
        {2, QStringLiteral("cave"), QStringLiteral("cave.csv")},
        {2, QStringLiteral("cave.txt"), QStringLiteral("cave.txt")},
    };
    for (const Cas& c : cas) {
        // file() blocks in the modal dialog, so this zero-delay timer fires inside the dialog's
        // event loop and acts on it as a user would; c is captured by reference and outlives the
        // call.
        QTimer::singleShot(0, [&c] {
            auto* dialogue = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialogue, nullptr);
            auto* types = dialogue->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            for (int i = 0; i < c.type; ++i) {
                QTest::keyClick(types, Qt::Key_Down);
            }
            auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(nom, nullptr);
            nom->setText(c.tape);
            // Return accepts the typed name, which closes the dialog and lets file() return.
            QTest::keyClick(nom, Qt::Key_Return);
        });
        QtDialogService service;
        const auto choisi =
            service.file(DialogService::FileKind::Save, QStringLiteral("Enregistrer l'état"), dossier,
                         QStringLiteral("États Vinorium (*.QRP *.qrp);;Texte (*.txt);;CSV (*.csv)"));
        ASSERT_TRUE(choisi.has_value()) << qPrintable(c.tape);
        EXPECT_EQ(QFileInfo(*choisi).fileName(), c.attendu);
    }
}

}  // namespace
}  // namespace vinorium::ui
