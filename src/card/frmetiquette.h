#pragma once

#include "card/etiquette.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class QMenu;

namespace vinorium::card {

// The enlarged picture: drawn stretched over the whole control, or, when the
// picture could not be read, the reason in its place.
class ImageAgrandie final : public QWidget {
    Q_OBJECT

  public:
    explicit ImageAgrandie(QWidget* parent);

    void setImage(const QImage& image, const QString& erreur = QString());
    const QImage& image() const { return image_; }

  signals:
    void doubleClic();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QImage image_;
    QString erreur_;
    QPixmap cache_;  // the picture at the size last drawn
};

// The label window: the wine's label picture enlarged at a chosen zoom, in a
// sizeable tool window kept above the main window, its parent. It hides
// itself when it loses the activation unless "Rester au-dessus" is checked;
// it hides with the main window, and comes back with it when that item is
// checked.
//
// The picture is read from its file when the window shows it: the card reads
// only a thumbnail of each wine it loads, so that going from wine to wine
// never waits for a full photograph to be decoded in a hidden window.
class TfrmEtiquette final : public QWidget {
    Q_OBJECT

  public:
    explicit TfrmEtiquette(QWidget* mainWindow);

    ImageAgrandie* imgEtiquette;
    QMenu* mnuImage;
    QAction* mnuImage200;
    QAction* mnuImage100;
    QAction* mnuImage50;
    QAction* mnuImage25;
    QAction* mnuImageTop;

    // A picture file of the given size (as shown, upright). The window takes
    // its size at once; the picture is read when the window shows, unless
    // image already holds it in full.
    void AfficheImage(const QString& chemin, QSize taille, const QImage& image = QImage());
    // No picture: the smallest window.
    void EffaceImage();
    QString chemin() const { return chemin_; }
    QSize taille() const { return taille_; }

    ZoomEtiquette zoom() const;
    void setZoom(ZoomEtiquette zoom);
    bool resteAuDessus() const;

    // Client size and caption from the picture's size and the zoom. A window
    // larger than the screen is brought within it, keeping the proportions.
    void DimmentionneAgrandissement();

    void mnuImage100Click(QAction* item);
    void mnuImageTopClick();
    void imgEtiquetteDblClick();
    // Shows the window in front (a click on the card's thumbnail).
    void Montre();

    // The value "Etiquette" of the settings: read at the main window's first
    // display, written when it closes.
    void ChargeParamEtiquette(const QString& valeur);
    QString ParamEtiquette() const;

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // FormDeactivate: another window of the program took the focus.
    void FormDeactivate();
    void litImage();

    QActionGroup* zooms_;
    QString chemin_;
    QSize taille_;
    bool aLire_ = false;  // the picture of chemin_ is still to be read
};

}  // namespace vinorium::card
