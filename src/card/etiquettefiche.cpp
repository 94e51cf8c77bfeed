/*
 * Drives the card's label picture: it switches between the default, missing and thumbnail labels,
 * keeps the reference in the hidden txt_etiquette field and hands the picture to the label window
 * TfrmEtiquette. ChargeEtiquette turns a reference into a path, reads the file at thumbnail size
 * or, when the window shows, whole, then fits and places the thumbnail. ChoisirEtiquette checks
 * that a chosen file reads as a picture before linking or copying it, and ends in ChargeEtiquette.
 * One event filter on the three labels turns clicks, double-clicks and right clicks into these
 * actions.
 */
#include "card/etiquettefiche.h"

#include "card/etiquette.h"
#include "card/frmetiquette.h"
#include "data/dialogservice.h"
#include "data/paths.h"
#include "ui/lectureimage.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QSaveFile>

namespace vinorium::card {

namespace {

// The size a thumbnail is decoded at: twice its box, for screens that draw
// two pixels to the point.
const QSize kTailleLectureVignette = kBoiteVignette * 2;

QPixmap dessin(const QString& ressource, const QLabel* label) {
    // The resource is rendered at the box size for the label's device pixel ratio, so a vector
    // picture stays sharp on dense screens.
    return QIcon(ressource).pixmap(kBoiteVignette, label->devicePixelRatioF());
}

// Copies a file over another of the same name: written beside it, then put
// in its place, so that a failure leaves the old one whole.
bool copie(const QString& source, const QString& cible) {
    QFile entree(source);
    QSaveFile sortie(cible);
    if (!entree.open(QIODevice::ReadOnly) || !sortie.open(QIODevice::WriteOnly)) {
        return false;
    }
    while (!entree.atEnd()) {
        // Reads up to 1 MiB at a time; a read that brings nothing before the end counts as a
        // failure, and cancelWriting leaves the target as it was.
        const QByteArray bloc = entree.read(1 << 20);
        if (bloc.isEmpty() || sortie.write(bloc) != bloc.size()) {
            sortie.cancelWriting();
            return false;
        }
    }
    return sortie.commit();
}

}  // namespace

EtiquetteFiche::EtiquetteFiche(QLabel* imgEtiquette, QLabel* imgEtiquetteDefaut, QLabel* imgEtiquetteAbsent,
                               QLineEdit* txt_etiquette, TfrmEtiquette* frmEtiquette, QObject* parent)
    : QObject(parent),
      imgEtiquette_(imgEtiquette),
      imgEtiquetteDefaut_(imgEtiquetteDefaut),
      imgEtiquetteAbsent_(imgEtiquetteAbsent),
      txt_etiquette_(txt_etiquette),
      frmEtiquette_(frmEtiquette) {
    // The menu is a child of the thumbnail label and goes with it.
    mnuEtiquette = new QMenu(imgEtiquette);
    mnuEtiquette->setObjectName(QStringLiteral("mnuEtiquette"));
    mnuChoisirEtiquette = mnuEtiquette->addAction(QStringLiteral("Changer l'étiquette"));
    mnuChoisirEtiquette->setObjectName(QStringLiteral("mnuChoisirEtiquette"));
    mnuSuppEtiquette = mnuEtiquette->addAction(QStringLiteral("Supprimer l'étiquette"));
    mnuSuppEtiquette->setObjectName(QStringLiteral("mnuSuppEtiquette"));
    // "Changer l'étiquette" takes the same path as a click on the missing picture.
    connect(mnuChoisirEtiquette, &QAction::triggered, this, &EtiquetteFiche::imgEtiquetteAbsentClick);
    connect(mnuSuppEtiquette, &QAction::triggered, this, &EtiquetteFiche::mnuSuppEtiquetteClick);

    imgEtiquetteDefaut_->setPixmap(
        dessin(QStringLiteral(":/vinorium/pictures/etiquette_defaut.svg"), imgEtiquetteDefaut_));
    imgEtiquetteAbsent_->setPixmap(
        dessin(QStringLiteral(":/vinorium/pictures/etiquette_absente.svg"), imgEtiquetteAbsent_));
    // The text before "|" is the short hint, the text after it the long one.
    imgEtiquetteDefaut_->setToolTip(QStringLiteral("Cliquer pour choisir une image|") + HintLong());
    imgEtiquetteAbsent_->setToolTip(QStringLiteral("Cliquer pour choisir une image|") + HintLong());
    // The thumbnail's hint shows in the help tab only, not as a tooltip.
    imgEtiquette_->setToolTip(QLatin1Char('|') + HintLong());
    for (QLabel* l : {imgEtiquette_, imgEtiquetteDefaut_, imgEtiquetteAbsent_}) {
        l->setCursor(Qt::PointingHandCursor);
        // The three labels share this object as event filter; eventFilter tells the thumbnail
        // apart by the watched object.
        l->installEventFilter(this);
    }
    montre(Etat::Defaut);
}

QString EtiquetteFiche::HintLong() {
    return QStringLiteral(
        "Vous pouvez lier la fiche du vin à un fichier image représentant par exemple l'etiquette. Il est "
        "conseillé de placer les fichiers images dans le répertoire \"..Vinorium\\Images\"");
}

QString EtiquetteFiche::QuestionCopie() {
    return QStringLiteral(
        "Cette image ne se trouve pas dans le repertoire par défaut (\"..Vinorium\\Images\"). Il est "
        "conseillé "
        "de recopier votre image dans ce répertoire. Si vous souhaitez faire cette copie maintenant, "
        "choisissez "
        "Oui. Sinon, le chemin complet de l'image sera mémorisé.");
}

void EtiquetteFiche::montre(Etat etat) {
    // Exactly one of the three labels shows at a time, and etat_ records which.
    etat_ = etat;
    imgEtiquetteDefaut_->setVisible(etat == Etat::Defaut);
    imgEtiquetteAbsent_->setVisible(etat == Etat::Absente);
    imgEtiquette_->setVisible(etat == Etat::Chargee);
}

void EtiquetteFiche::absente(const QString& hintCourt) {
    imgEtiquetteAbsent_->setToolTip(hintCourt + QLatin1Char('|') + HintLong());
    montre(Etat::Absente);
    // The label window is emptied too, so it does not keep the previous wine's picture.
    frmEtiquette_->EffaceImage();
}

void EtiquetteFiche::ChargeEtiquette(const QString& reference) {
    if (reference.isEmpty()) {
        montre(Etat::Defaut);
        frmEtiquette_->EffaceImage();
        return;
    }
    // A bare name resolves inside the images folder, a path stands as it is.
    const QString chemin = CheminEtiquette(reference, paths::imagesDir());
    if (!QFileInfo::exists(chemin)) {
        absente(QStringLiteral("Le fichier image \"") + reference + QStringLiteral("\" est introuvable"));
        return;
    }
    // A hidden label window reads its picture when it shows: a thumbnail
    // is enough here.
    const bool entiere = frmEtiquette_->isVisible();
    // A shown window is handed the read image below, so the read is asked with an empty QSize
    // instead of the thumbnail size; a hidden window is handed an empty image.
    const ui::ImageLue lue = ui::LitImage(chemin, entiere ? QSize() : kTailleLectureVignette);
    if (!lue.ok()) {
        absente(QStringLiteral("Le fichier image \"") + reference +
                QStringLiteral("\" ne peut pas être affiché. ") + lue.erreur);
        return;
    }
    // PlaceVignette answers a place relative to the box; moving it by the default label's position
    // puts the thumbnail over the same box. A 300 × 100 picture with the default label at (0, 0)
    // lands at (0, 7), 46 × 15.
    const QRect place = PlaceVignette(lue.tailleOrigine).translated(imgEtiquetteDefaut_->pos());
    const qreal ratio = imgEtiquette_->devicePixelRatioF();
    // Scaled in device pixels: at ratio 2 a 46 × 15 place gets 92 × 30 pixels, and the pixmap's
    // ratio then draws it at 46 × 15.
    QPixmap vignette = QPixmap::fromImage(
        lue.image.scaled(place.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    vignette.setDevicePixelRatio(ratio);
    imgEtiquette_->setGeometry(place);
    imgEtiquette_->setPixmap(vignette);
    frmEtiquette_->AfficheImage(chemin, lue.tailleOrigine, entiere ? lue.image : QImage());
    montre(Etat::Chargee);
}

void EtiquetteFiche::ChoisirEtiquette() {
    const QString dossier = paths::imagesDir();
    // The folder is created first so the file dialog can open in it.
    QDir().mkpath(dossier);
    const std::optional<QString> choix =
        dialogs().file(DialogService::FileKind::Picture, QStringLiteral("Choisir l'image de l'étiquette"),
                       dossier, ui::FiltreImages());
    if (!choix) {
        return;
    }
    const QFileInfo fichier(*choix);
    // A file that is no picture is refused before anything is linked or copied.
    const ui::ImageLue lue = ui::LitImage(fichier.absoluteFilePath(), kTailleLectureVignette);
    if (!lue.ok()) {
        dialogs().error(QStringLiteral("Le fichier image \"") + fichier.absoluteFilePath() +
                        QStringLiteral("\" ne peut pas être affiché.\n") + lue.erreur);
        return;
    }
    const QString nom = fichier.fileName();
    // A name holding a backslash would read as a path: such a file is linked
    // by its full path.
    const QString reference = EstNomSeul(nom) ? nom : QDir(dossier).filePath(nom);
    QString lien;
    // A file already in the images folder is linked by the reference alone, with no question
    // asked.
    if (DansDossierImages(fichier.absoluteFilePath(), dossier)) {
        lien = reference;
    } else {
        switch (dialogs().ask(QuestionCopie(), DialogService::Buttons::YesNoCancel)) {
            case DialogService::Answer::Yes:
                // Yes copies over any file of the same name in the folder; a failed copy changes
                // neither the link nor the picture.
                if (!copie(fichier.absoluteFilePath(), QDir(dossier).filePath(nom))) {
                    dialogs().error(QStringLiteral("L'image n'a pas pu être copiée dans le répertoire \"") +
                                    dossier + QStringLiteral("\". Rien n'a été changé."));
                    return;
                }
                lien = reference;
                break;
            case DialogService::Answer::No:
                // No links the full path; Cancel, or any other answer, leaves everything as it
                // was.
                lien = fichier.absoluteFilePath();
                break;
            default:
                return;
        }
    }
    // When the text differs, setting the hidden field marks the card as changed through the card's
    // textChanged connection.
    txt_etiquette_->setText(lien);
    ChargeEtiquette(lien);
}

void EtiquetteFiche::mnuSuppEtiquetteClick() {
    // Clearing the field and loading an empty reference brings back the default picture and
    // empties the label window.
    txt_etiquette_->setText(QString());
    ChargeEtiquette(QString());
}

void EtiquetteFiche::imgEtiquetteAbsentClick() {
    ChoisirEtiquette();
}

void EtiquetteFiche::imgEtiquetteClick() {
    frmEtiquette_->Montre();
}

bool EtiquetteFiche::eventFilter(QObject* watched, QEvent* event) {
    const bool vignette = watched == imgEtiquette_;
    switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* souris = static_cast<QMouseEvent*>(event);
            auto* label = static_cast<QLabel*>(watched);
            // A release counts as a click only for the left button and only while the pointer is
            // still over the label, so a press dragged off it does nothing.
            if (souris->button() == Qt::LeftButton && label->rect().contains(souris->position().toPoint())) {
                vignette ? imgEtiquetteClick() : imgEtiquetteAbsentClick();
                return true;
            }
            break;
        }
        case QEvent::MouseButtonDblClick:
            if (vignette && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                imgEtiquetteAbsentClick();
                return true;
            }
            break;
        case QEvent::ContextMenu:
            // Right clicks on the default and missing pictures open no menu.
            if (vignette) {
                mnuEtiquette->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            break;
        default:
            break;
    }
    // Events not handled here go on to the label.
    return QObject::eventFilter(watched, event);
}

}  // namespace vinorium::card
