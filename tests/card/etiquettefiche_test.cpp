// The label picture of the card and its window, on a small host window that
// holds the three pictures as the card does: the three states, choosing,
// copying and unlinking a picture, the enlargement window's zoom, sizing,
// activation and settings.

#include "card/etiquettefiche.h"

#include "card/etiquette.h"
#include "card/frmetiquette.h"
#include "data/paths.h"
#include "support/grab.h"
#include "support/imagesdetest.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

namespace vinorium::card {
namespace {

using Answer = DialogService::Answer;
using FileKind = DialogService::FileKind;

// A window holding the card's picture box (its frame, then the 46 × 30
// pictures one pixel in), the hidden reference field, and the label window.
class Hote : public QWidget {
  public:
    // The constructor builds the card's picture box at (20, 30), 48 × 32, and stacks the three
    // labels on the same 46 × 30 area one pixel inside it, so whichever one is visible takes the
    // same place. The labels and the reference field must exist before EtiquetteFiche is made,
    // because its constructor takes them.
    Hote() {
        setObjectName(QStringLiteral("frmHote"));
        resize(300, 200);
        boite = new QFrame(this);
        boite->setGeometry(20, 30, 48, 32);
        const auto image = [this](const char* nom) {
            auto* l = new QLabel(boite);
            l->setObjectName(QString::fromLatin1(nom));
            l->setGeometry(1, 1, 46, 30);
            return l;
        };
        defaut = image("imgEtiquetteDefaut");
        absent = image("imgEtiquetteAbsent");
        vignette = image("imgEtiquette");
        // The reference field stays hidden, as on the card; the tests read and set it to see what
        // a choice links.
        txt_etiquette = new QLineEdit(this);
        txt_etiquette->hide();
        fenetre = new TfrmEtiquette(this);
        // The thumbnail comes first, then the default and the missing pictures, the reference
        // field, the enlargement window and the host as parent.
        etiquette = new EtiquetteFiche(vignette, defaut, absent, txt_etiquette, fenetre, this);
    }
    QFrame* boite;
    QLabel* defaut;
    QLabel* absent;
    QLabel* vignette;
    QLineEdit* txt_etiquette;
    TfrmEtiquette* fenetre;
    EtiquetteFiche* etiquette;
};

// Waits for the window to take the keyboard focus (the platform activates
// windows after the call returns).
bool aLeFocus(QWidget* fenetre) {
    // qWaitFor keeps polling until the predicate holds or its timeout runs out, and then returns
    // false, so callers wrap this in ASSERT_TRUE and stop when focus never arrives.
    return QTest::qWaitFor([fenetre] { return QGuiApplication::focusWindow() == fenetre->windowHandle(); });
}

class EtiquetteFiche_ : public ::testing::Test {
  protected:
    // The host is shown and made active before each test, so the tests that move focus between the
    // label window and the host start from a known active window.
    void SetUp() override {
        hote_ = std::make_unique<Hote>();
        hote_->show();
        QApplication::setActiveWindow(hote_.get());
        // ASSERT_TRUE stops the test if the host never becomes active, since every later focus
        // check would fail anyway.
        ASSERT_TRUE(QTest::qWaitForWindowActive(hote_.get()));
    }
    // A picture of the images folder, or of another folder.
    QString image(const QString& nom, QSize taille, bool dansImages = true) const {
        // With dansImages true the picture goes into paths::imagesDir(), where a bare name
        // resolves. Otherwise it goes into the scratch folder, so a choice needs either a copy or
        // a full path.
        const QString chemin = dansImages ? QDir(paths::imagesDir()).filePath(nom) : dossiers_.scratch(nom);
        // The write failing is reported but does not stop the test, and the path is returned
        // either way.
        EXPECT_TRUE(test::EcritFichier(
            chemin, test::FabriqueJpeg({.largeur = taille.width(), .hauteur = taille.height()})));
        return chemin;
    }
    EtiquetteFiche& etiquette() { return *hote_->etiquette; }
    TfrmEtiquette& fenetre() { return *hote_->fenetre; }

    test::TempFolders dossiers_;
    std::unique_ptr<Hote> hote_;
};

// One EtiquetteFiche loads each reference in turn, so every case also checks that nothing from the
// previous picture survives.
TEST_F(EtiquetteFiche_, ShowsOneOfThreePicturesForTheReference) {
    using Etat = EtiquetteFiche::Etat;
    image(QStringLiteral("large.jpg"), {300, 100});
    image(QStringLiteral("haute.jpg"), {100, 300});
    const QString ailleurs = image(QStringLiteral("ailleurs.jpg"), {300, 100}, false);
    // A file with a picture's name whose bytes are text, so it exists but cannot be decoded and
    // lands in the missing state with the second message.
    test::EcritFichier(QDir(paths::imagesDir()).filePath(QStringLiteral("lettre.jpg")), "Chère Madame");
    const struct {
        QString reference;
        Etat etat;
        QRect vignette;     // in the box, for a picture shown
        QString hintCourt;  // for the missing picture
    } cas[] = {
        {QString(), Etat::Defaut, {}, {}},
        {QStringLiteral("large.jpg"), Etat::Chargee, {1, 8, 46, 15}, {}},   // 7 down from the box
        {QStringLiteral("haute.jpg"), Etat::Chargee, {19, 1, 10, 30}, {}},  // 18 right
        {ailleurs, Etat::Chargee, {1, 8, 46, 15}, {}},
        {QStringLiteral("perdue.jpg"),
         Etat::Absente,
         {},
         QStringLiteral("Le fichier image \"perdue.jpg\" est introuvable")},
        {QStringLiteral("/plus/là/perdue.jpg"),
         Etat::Absente,
         {},
         QStringLiteral("Le fichier image \"/plus/là/perdue.jpg\" est introuvable")},
        {QStringLiteral("lettre.jpg"),
         Etat::Absente,
         {},
         QStringLiteral("Le fichier image \"lettre.jpg\" ne peut pas être affiché. Ce fichier n'est pas une "
                        "image d'un format reconnu.")},
    };
    // SCOPED_TRACE names the reference in any failure inside this iteration.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.reference.toStdString());
        // Exactly one of the three labels must be visible, and which one follows the state.
        etiquette().ChargeEtiquette(c.reference);
        EXPECT_EQ(etiquette().etat(), c.etat);
        EXPECT_EQ(hote_->defaut->isVisible(), c.etat == Etat::Defaut);
        EXPECT_EQ(hote_->absent->isVisible(), c.etat == Etat::Absente);
        EXPECT_EQ(hote_->vignette->isVisible(), c.etat == Etat::Chargee);
        if (c.etat == Etat::Chargee) {
            // The expected rectangles fit the picture into 46 × 30 and centre it. For 300 × 100
            // the scale is min(46/300, 30/100) ≈ 0.153, giving 46 × 15 and (30 − 15) / 2 = 7 below
            // the inner edge, so y = 8. For 100 × 300 the scale is 0.1, giving 10 × 30 and x = 1 +
            // (46 − 10) / 2 = 19.
            EXPECT_EQ(hote_->vignette->geometry(), c.vignette);
            // The pixmap size must equal the rectangle size, so the picture is scaled to the
            // thumbnail as well as placed.
            EXPECT_EQ(hote_->vignette->pixmap().deviceIndependentSize().toSize(), c.vignette.size());
        } else {
            // When no picture is shown, the window holds no size and its title carries no zoom
            // percentage.
            EXPECT_TRUE(fenetre().taille().isEmpty());
            EXPECT_EQ(fenetre().windowTitle(), QStringLiteral("Agrandissement"));
        }
        if (c.etat == Etat::Absente) {
            // A tooltip is a short hint and the long hint joined by '|'. For a missing picture the
            // short hint names the reference exactly as it was given, bare name or full path.
            EXPECT_EQ(hote_->absent->toolTip(), c.hintCourt + QLatin1Char('|') + EtiquetteFiche::HintLong());
        }
    }
    EXPECT_EQ(hote_->defaut->toolTip(),
              QStringLiteral("Cliquer pour choisir une image|") + EtiquetteFiche::HintLong());
    // Loading only shows a picture: the reference field is never written by ChargeEtiquette.
    EXPECT_TRUE(hote_->txt_etiquette->text().isEmpty());  // showing links nothing
}

// Choosing a picture: its reference, and what was copied.
struct Choix {
    // The file name as UTF-8, so names with accents and dashes can be tested.
    const char* nom;
    bool dansImages;
    std::optional<Answer> copie;  // the answer to the copy question, when asked
    bool lienNomSeul;             // linked as a bare name (else as a full path)
    // Whether a copy into the images folder is expected, with bytes equal to the source.
    bool copiee;
};

class ChoixEtiquette : public EtiquetteFiche_, public ::testing::WithParamInterface<Choix> {};

TEST_P(ChoixEtiquette, LinksTheNameThePathOrNothing) {
    // The file dialog answers with the picture's path. When copie is set, the copy question must
    // follow with that answer, and a question that is expected but never asked, or asked but not
    // expected, is caught by the scripted dialogs.
    const Choix& c = GetParam();
    const QString nom = QString::fromUtf8(c.nom);
    const QString chemin = image(nom, {120, 90}, c.dansImages);
    const QString copieAttendue = QDir(paths::imagesDir()).filePath(nom);
    test::ScriptedDialogs dlg;
    dlg.expectFile(FileKind::Picture, chemin);
    if (c.copie) {
        dlg.expectMessage(EtiquetteFiche::QuestionCopie(), *c.copie);
    }
    // A prior reference shows that Cancel leaves it in place rather than clearing it.
    hote_->txt_etiquette->setText(QStringLiteral("avant.jpg"));
    etiquette().ChoisirEtiquette();
    // Cancel keeps the old text and shows nothing new, so the state stays Defaut. Any other
    // outcome links either the bare name (picture in the images folder or copied there) or the
    // full path (No to the copy).
    const bool annule = c.copie == Answer::Cancel;
    EXPECT_EQ(hote_->txt_etiquette->text(), annule          ? QStringLiteral("avant.jpg")
                                            : c.lienNomSeul ? nom
                                                            : chemin);
    EXPECT_EQ(etiquette().etat(), annule ? EtiquetteFiche::Etat::Defaut : EtiquetteFiche::Etat::Chargee);
    // A file of that name in the images folder exists only if the picture was already there or was
    // copied.
    EXPECT_EQ(QFile::exists(copieAttendue), c.dansImages || c.copiee);
    if (c.copiee) {
        QFile a(chemin);
        QFile b(copieAttendue);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The copy must be byte for byte the chosen file.
        EXPECT_EQ(a.readAll(), b.readAll());
    }
}

std::string nomChoix(const ::testing::TestParamInfo<Choix>& i) {
    // The answer's integer value indexes these words, giving each test a readable name. The index
    // keeps names unique, since two cases differ only by file name.
    static const char* const kReponses[] = {"Ok", "Annuler", "Oui", "Non"};
    return std::to_string(i.index) + (i.param.dansImages ? "_Images" : "_Ailleurs") +
           (i.param.copie ? std::string("_") + kReponses[static_cast<int>(*i.param.copie)] : std::string());
}

// Two file names: a plain one, and one with spaces, an apostrophe, accents and an en dash. Each
// runs through the three answers and through the no-question path for a file already in the images
// folder.
INSTANTIATE_TEST_SUITE_P(
    Etiquette, ChoixEtiquette,
    ::testing::Values(Choix{"yquem.jpg", true, std::nullopt, true, false},
                      Choix{"yquem.jpg", false, Answer::Yes, true, true},
                      Choix{"yquem.jpg", false, Answer::No, false, false},
                      Choix{"yquem.jpg", false, Answer::Cancel, false, false},
                      Choix{"Château d'Yquem 1er cru – étiquette.jpg", false, Answer::Yes, true, true},
                      Choix{"Château d'Yquem 1er cru – étiquette.jpg", false, Answer::No, false, false},
                      Choix{"Château d'Yquem 1er cru – étiquette.jpg", true, std::nullopt, true, false}),
    nomChoix);

TEST_F(EtiquetteFiche_, CopyReplacesAPictureOfTheSameName) {
    // Both pictures are named yquem.jpg: the old one 40 × 30 in the images folder, the new one 90
    // × 30 elsewhere.
    const QString ancienne = image(QStringLiteral("yquem.jpg"), {40, 30});
    const QString nouvelle = image(QStringLiteral("yquem.jpg"), {90, 30}, false);
    test::ScriptedDialogs dlg;
    dlg.expectFile(FileKind::Picture, nouvelle).expectMessage(EtiquetteFiche::QuestionCopie(), Answer::Yes);
    etiquette().ChoisirEtiquette();
    EXPECT_EQ(hote_->txt_etiquette->text(), QStringLiteral("yquem.jpg"));
    // A window size of 90 × 30 shows that the new picture replaced the old one. The single entry
    // in the folder shows that the copy overwrote it rather than adding a second file.
    EXPECT_EQ(fenetre().taille(), QSize(90, 30));
    EXPECT_EQ(QDir(paths::imagesDir()).entryList(QDir::Files), QStringList{QStringLiteral("yquem.jpg")});
}

TEST_F(EtiquetteFiche_, ANonPictureOrACancelledDialogChangesNothing) {
    const QString lettre = dossiers_.scratch(QStringLiteral("lettre.jpg"));
    test::EcritFichier(lettre, "Chère Madame");
    test::ScriptedDialogs dlg;
    // The first choice is cancelled in the file dialog. The second picks a non-picture, and the
    // error dialog here puts a line break where the tooltip puts ". ".
    dlg.expectFile(FileKind::Picture, std::nullopt)
        .expectFile(FileKind::Picture, lettre)
        .expectMessage(QStringLiteral("Le fichier image \"") + lettre +
                           QStringLiteral("\" ne peut pas être affiché.\nCe fichier n'est pas une image d'un "
                                          "format reconnu."),
                       Answer::Ok);
    etiquette().ChoisirEtiquette();
    etiquette().ChoisirEtiquette();
    // Neither choice links anything, copies anything or asks the copy question.
    EXPECT_TRUE(hote_->txt_etiquette->text().isEmpty());
    EXPECT_EQ(etiquette().etat(), EtiquetteFiche::Etat::Defaut);
    EXPECT_TRUE(QDir(paths::imagesDir()).entryList(QDir::Files).isEmpty());  // nothing copied, nothing asked
}

TEST_F(EtiquetteFiche_, UnlinkingKeepsTheFile) {
    const QString chemin = image(QStringLiteral("yquem.jpg"), {40, 30});
    hote_->txt_etiquette->setText(QStringLiteral("yquem.jpg"));
    etiquette().ChargeEtiquette(QStringLiteral("yquem.jpg"));
    // The unlink menu action clears the reference and returns to the default picture but leaves
    // the file on disk.
    etiquette().mnuSuppEtiquette->trigger();
    EXPECT_TRUE(hote_->txt_etiquette->text().isEmpty());
    EXPECT_EQ(etiquette().etat(), EtiquetteFiche::Etat::Defaut);
    EXPECT_TRUE(QFile::exists(chemin));
}

TEST_F(EtiquetteFiche_, MouseOpensTheWindowAndChoosesAsTheStateSays) {
    image(QStringLiteral("yquem.jpg"), {400, 300});
    test::ScriptedDialogs dlg;
    // The default picture: a click chooses.
    dlg.expectFile(FileKind::Picture, std::nullopt);
    // A click on the default picture opens the file dialog, and dlg.done() checks that the
    // expected dialog was used up.
    QTest::mouseClick(hote_->defaut, Qt::LeftButton);
    EXPECT_TRUE(dlg.done());
    // The thumbnail: a click shows the window with the whole picture, read then.
    etiquette().ChargeEtiquette(QStringLiteral("yquem.jpg"));
    // The thumbnail load does not fill the window: its full image stays null until the thumbnail
    // is clicked, and is then read at 400 × 300.
    EXPECT_TRUE(fenetre().imgEtiquette->image().isNull());
    QTest::mouseClick(hote_->vignette, Qt::LeftButton);
    EXPECT_TRUE(fenetre().isVisible());
    EXPECT_EQ(fenetre().imgEtiquette->image().size(), QSize(400, 300));
    // ... a double-click chooses another picture.
    dlg.expectFile(FileKind::Picture, std::nullopt);
    // A double-click on the thumbnail opens the file dialog again instead of only showing the
    // window.
    QTest::mouseDClick(hote_->vignette, Qt::LeftButton);
    EXPECT_TRUE(dlg.done());
    // The missing picture: a click chooses.
    etiquette().ChargeEtiquette(QStringLiteral("perdue.jpg"));
    dlg.expectFile(FileKind::Picture, std::nullopt);
    QTest::mouseClick(hote_->absent, Qt::LeftButton);
    EXPECT_TRUE(dlg.done());
}

// While the window is visible, each new load replaces its image. The window is sized to the
// picture plus 10 each way, so 120 × 200 gives 130 × 210.
TEST_F(EtiquetteFiche_, AVisibleWindowShowsEachNewPictureWhole) {
    image(QStringLiteral("a.jpg"), {400, 300});
    image(QStringLiteral("b.jpg"), {120, 200});
    etiquette().ChargeEtiquette(QStringLiteral("a.jpg"));
    fenetre().Montre();
    etiquette().ChargeEtiquette(QStringLiteral("b.jpg"));
    EXPECT_EQ(fenetre().imgEtiquette->image().size(), QSize(120, 200));
    EXPECT_EQ(fenetre().size(), QSize(130, 210));
    // An empty reference clears the window's image and shrinks it to its 50 × 50 minimum.
    etiquette().ChargeEtiquette(QString());
    EXPECT_TRUE(fenetre().imgEtiquette->image().isNull());
    EXPECT_EQ(fenetre().size(), QSize(50, 50));  // 1 × 1 asked, the minimum given
}

// --- The label window.

TEST_F(EtiquetteFiche_, ZoomSizesTheWindowAndNamesIt) {
    // The window starts at 100 % and not on top. The window is the picture's size times the zoom
    // plus 10: 400 × 300 at 100 % gives 410 × 310, and at 50 % 200 × 150 gives 210 × 160.
    const QString chemin = image(QStringLiteral("a.jpg"), {400, 300});
    EXPECT_EQ(fenetre().windowTitle(), QStringLiteral("Agrandissement"));
    EXPECT_TRUE(fenetre().mnuImage100->isChecked());
    EXPECT_FALSE(fenetre().mnuImageTop->isChecked());
    fenetre().AfficheImage(chemin, {400, 300});
    EXPECT_EQ(fenetre().size(), QSize(410, 310));
    EXPECT_EQ(fenetre().windowTitle(), QStringLiteral("Agrandissement (100%)"));
    fenetre().mnuImage50->trigger();
    EXPECT_EQ(fenetre().size(), QSize(210, 160));
    EXPECT_EQ(fenetre().windowTitle(), QStringLiteral("Agrandissement (50%)"));
    // The zoom actions exclude each other, so checking 50 % unchecks 100 %.
    EXPECT_FALSE(fenetre().mnuImage100->isChecked());  // exclusive
    EXPECT_EQ(fenetre().zoom(), ZoomEtiquette::Z50);
    // The user stretches it; a double-click brings it back to its zoom.
    fenetre().resize(300, 300);
    fenetre().Montre();
    QTest::mouseDClick(fenetre().imgEtiquette, Qt::LeftButton);
    EXPECT_EQ(fenetre().size(), QSize(210, 160));
    // grabToPng saves a picture of the window under this name.
    test::grabToPng(&fenetre(), QStringLiteral("frmEtiquette_50"));
    // 200 % would not fit the screen: brought within it, proportions kept.
    fenetre().mnuImage200->trigger();
    const QSize ecran = fenetre().screen()->availableGeometry().size();
    EXPECT_LT(fenetre().width(), ecran.width());
    EXPECT_LT(fenetre().height(), ecran.height());
    EXPECT_NEAR((fenetre().width() - 10) / double(fenetre().height() - 10), 4.0 / 3.0, 0.01);
    EXPECT_EQ(fenetre().windowTitle(), QStringLiteral("Agrandissement (200%)"));
}

TEST_F(EtiquetteFiche_, HidesWhenLeftUnlessItStaysOnTop) {
    // The window takes focus when shown. Activating the host takes it back, and a window that does
    // not stay on top then hides.
    fenetre().AfficheImage(image(QStringLiteral("a.jpg"), {80, 60}), {80, 60});
    fenetre().Montre();
    ASSERT_TRUE(aLeFocus(&fenetre()));
    // Clicking back into the main window.
    hote_->activateWindow();
    ASSERT_TRUE(aLeFocus(hote_.get()));
    EXPECT_FALSE(fenetre().isVisible());

    // Once on top, the window stays visible when focus returns to the host.
    fenetre().mnuImageTop->trigger();
    EXPECT_TRUE(fenetre().resteAuDessus());
    fenetre().Montre();
    ASSERT_TRUE(aLeFocus(&fenetre()));
    hote_->activateWindow();
    ASSERT_TRUE(aLeFocus(hote_.get()));
    EXPECT_TRUE(fenetre().isVisible());
    // Escape puts it away all the same.
    fenetre().Montre();
    // Escape hides the window even when it stays on top.
    QTest::keyClick(fenetre().imgEtiquette, Qt::Key_Escape);
    EXPECT_FALSE(fenetre().isVisible());
}

TEST_F(EtiquetteFiche_, FollowsTheMainWindowWhenItStaysOnTop) {
    // Hiding the host hides the window. When the host is shown again, a window not on top stays
    // hidden until its picture is clicked.
    fenetre().Montre();
    hote_->hide();
    EXPECT_FALSE(fenetre().isVisible());
    hote_->show();
    EXPECT_FALSE(fenetre().isVisible());  // not staying on top: it waits for a click
    // Calling the menu handler sets it to stay on top, and then it comes back whenever the host is
    // shown.
    fenetre().mnuImageTopClick();
    hote_->hide();
    hote_->show();
    EXPECT_TRUE(fenetre().isVisible());
    hote_->hide();
    EXPECT_FALSE(fenetre().isVisible());
}

TEST_F(EtiquetteFiche_, SettingsPlaceTheWindowAndComeBackAsRead) {
    fenetre().AfficheImage(image(QStringLiteral("a.jpg"), {400, 300}), {400, 300});
    // The four values are top, left, the stay-on-top flag (-1) and the zoom code. So 120 and 340
    // give the position (340, 120), and 2 checks the 50 % action. ParamEtiquette writes them back
    // in the same order, so the string round-trips unchanged.
    fenetre().ChargeParamEtiquette(QStringLiteral("120\r340\r-1\r2"));
    EXPECT_EQ(fenetre().pos(), QPoint(340, 120));
    EXPECT_TRUE(fenetre().resteAuDessus());
    EXPECT_TRUE(fenetre().mnuImage50->isChecked());
    // The 50 % zoom of the 400 × 300 picture gives 210 × 160.
    EXPECT_EQ(fenetre().size(), QSize(210, 160));
    EXPECT_TRUE(fenetre().isVisible());  // staying on top, it shows with the main window
    EXPECT_EQ(fenetre().ParamEtiquette(), QStringLiteral("120\r340\r-1\r2"));

    // A value that does not read: the defaults; one on no screen: the first screen.
    fenetre().ChargeParamEtiquette(QStringLiteral("haut\r340\r-1\r2"));
    EXPECT_EQ(fenetre().ParamEtiquette(), QStringLiteral("35\r35\r0\r1"));
    // A position off every screen is moved to 35, 35 on the first screen, while the zoom code 3
    // and the flag 0 are kept.
    fenetre().ChargeParamEtiquette(QStringLiteral("9000\r9000\r0\r3"));
    EXPECT_EQ(fenetre().ParamEtiquette(), QStringLiteral("35\r35\r0\r3"));
    // An empty value changes nothing.
    fenetre().ChargeParamEtiquette(QString());
    EXPECT_EQ(fenetre().ParamEtiquette(), QStringLiteral("35\r35\r0\r3"));
}

TEST_F(EtiquetteFiche_, APictureThatNoLongerReadsSaysSoInTheWindow) {
    const QString chemin = image(QStringLiteral("a.jpg"), {80, 60});
    etiquette().ChargeEtiquette(QStringLiteral("a.jpg"));
    // The file is cut to its first 200 bytes after the thumbnail was read. Showing the window
    // reads the file again, which now fails, so the full image is null and the window shows that
    // state.
    test::EcritFichier(chemin, test::FabriqueJpeg({.largeur = 80, .hauteur = 60}).left(200));  // cut since
    fenetre().Montre();
    EXPECT_TRUE(fenetre().imgEtiquette->image().isNull());
    test::grabToPng(&fenetre(), QStringLiteral("frmEtiquette_illisible"));
}

}  // namespace
}  // namespace vinorium::card
