/*
 * Shows a wine label picture enlarged in a tool window owned by the main window, with a zoom menu
 * and a "Rester au-dessus" item. ImageAgrandie paints the picture stretched over its whole area
 * from a pixmap cached at device-pixel size, or an error text in its place. TfrmEtiquette sizes
 * itself at once from the picture size and zoom through DimmentionneAgrandissement, but reads the
 * picture file only once it is visible, with aLire_ marking a read still owed. It follows the main
 * window through an event filter (hidden with it, shown again with it when "Rester au-dessus" is
 * checked) and hides when the focus moves to another window of the program unless that item is
 * checked. Its position, zoom and that item are saved and restored as one settings text.
 */
#include "card/frmetiquette.h"

#include "ui/lectureimage.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace vinorium::card {

namespace {

// Room the window manager's frame and title take around a window, kept free
// when a large picture is brought within the screen.
constexpr int kDecor = 48;

QPoint placeInitiale() {
    const QScreen* ecran = QGuiApplication::primaryScreen();
    const QPoint coin = ecran ? ecran->availableGeometry().topLeft() : QPoint();
    // Starts 35 pixels in from the top-left of the primary screen's free area; with no screen, at
    // (35, 35).
    return coin + QPoint(35, 35);
}

}  // namespace

// --- ImageAgrandie

ImageAgrandie::ImageAgrandie(QWidget* parent) : QWidget(parent) {
    setMinimumSize(0, 0);
    // Ignored policy: the picture's size never drives the layout, the window's size does.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void ImageAgrandie::setImage(const QImage& image, const QString& erreur) {
    image_ = image;
    erreur_ = erreur;
    // Dropping the cache makes the next paint scale the new picture.
    cache_ = QPixmap();
    update();
}

void ImageAgrandie::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    if (!image_.isNull()) {
        const qreal ratio = devicePixelRatioF();
        const QSize cible = size() * ratio;
        // The picture is rescaled only when the device-pixel size changes: a 200x100 control at
        // ratio 2 keeps a 400x200 pixmap, drawn back at 200x100 logical pixels. IgnoreAspectRatio
        // stretches it to fill the control.
        if (cache_.size() != cible && !cible.isEmpty()) {
            cache_ =
                QPixmap::fromImage(image_.scaled(cible, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            cache_.setDevicePixelRatio(ratio);
        }
        p.drawPixmap(0, 0, cache_);
    } else if (!erreur_.isEmpty()) {
        p.setPen(QColor(110, 110, 110));
        p.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, erreur_);
    }
}

void ImageAgrandie::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        emit doubleClic();
    }
}

// --- TfrmEtiquette

TfrmEtiquette::TfrmEtiquette(QWidget* mainWindow)
    : QWidget(mainWindow,
              Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("frmEtiquette"));
    setWindowTitle(QStringLiteral("Agrandissement"));
    setMinimumSize(50, 50);
    QPalette blanc = palette();
    blanc.setColor(QPalette::Window, Qt::white);
    setPalette(blanc);
    setAutoFillBackground(true);

    // A white border of 4 pixels and a frame of 1 around the picture: 10 in
    // all across each dimension.
    auto* cadre = new QFrame(this);
    cadre->setObjectName(QStringLiteral("pnlCadre"));
    cadre->setFrameStyle(QFrame::Box | QFrame::Plain);
    cadre->setLineWidth(1);
    QPalette trait = cadre->palette();
    trait.setColor(QPalette::WindowText, QColor(150, 150, 150));
    cadre->setPalette(trait);
    imgEtiquette = new ImageAgrandie(cadre);
    imgEtiquette->setObjectName(QStringLiteral("imgEtiquette"));
    imgEtiquette->setAccessibleName(QStringLiteral("Etiquette agrandie"));
    imgEtiquette->setToolTip(
        QStringLiteral("|Clic droit : choisir le zoom ; double-clic : revenir à la taille du zoom."));
    imgEtiquette->setFocusPolicy(Qt::StrongFocus);
    auto* dansCadre = new QVBoxLayout(cadre);  // inside the frame's line
    dansCadre->setContentsMargins(0, 0, 0, 0);
    dansCadre->addWidget(imgEtiquette);
    auto* fond = new QVBoxLayout(this);
    fond->setContentsMargins(4, 4, 4, 4);
    fond->addWidget(cadre);

    mnuImage = new QMenu(this);
    mnuImage->setObjectName(QStringLiteral("mnuImage"));
    zooms_ = new QActionGroup(this);
    zooms_->setExclusive(true);
    const auto zoom = [this](const char* nom, ZoomEtiquette z) {
        auto* a = new QAction(TexteZoom(z), this);
        a->setObjectName(QString::fromLatin1(nom));
        a->setCheckable(true);
        // The zoom value rides in the action's data; zoom() and setZoom read it back.
        a->setData(static_cast<int>(z));
        zooms_->addAction(a);
        mnuImage->addAction(a);
        return a;
    };
    mnuImage200 = zoom("mnuImage200", ZoomEtiquette::Z200);
    mnuImage100 = zoom("mnuImage100", ZoomEtiquette::Z100);
    mnuImage50 = zoom("mnuImage50", ZoomEtiquette::Z50);
    mnuImage25 = zoom("mnuImage25", ZoomEtiquette::Z25);
    mnuImage100->setChecked(true);
    mnuImage->addSeparator();
    mnuImageTop = new QAction(QStringLiteral("Rester au-dessus"), this);
    mnuImageTop->setObjectName(QStringLiteral("mnuImageTop"));
    mnuImageTop->setCheckable(true);
    mnuImage->addAction(mnuImageTop);
    // Every zoom item of the exclusive group lands here and resizes the window to the new zoom.
    connect(zooms_, &QActionGroup::triggered, this, &TfrmEtiquette::mnuImage100Click);
    connect(imgEtiquette, &ImageAgrandie::doubleClic, this, &TfrmEtiquette::imgEtiquetteDblClick);

    move(placeInitiale());
    // The minimum size of 50x50 applies until a picture gives one.
    resize(1, 1);
    if (mainWindow) {
        // Lets eventFilter follow the main window's show and hide.
        mainWindow->installEventFilter(this);
    }
    // Qt counts a tool window active while its main window is, so the
    // window's own activation events cannot tell that the user went back to
    // the main window: the focus moving to another window of the program
    // does. Menus that pop up over it do not count, nor leaving the program.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* fenetre) {
        if (fenetre && isVisible() && fenetre != windowHandle() && fenetre->type() != Qt::Popup) {
            FormDeactivate();
        }
    });
}

void TfrmEtiquette::AfficheImage(const QString& chemin, QSize taille, const QImage& image) {
    chemin_ = chemin;
    taille_ = taille;
    // A null image means the file is still to be read; a hidden window defers that to showEvent,
    // so loading a wine never decodes a full picture.
    aLire_ = image.isNull();
    imgEtiquette->setImage(image);
    if (aLire_ && isVisible()) {
        litImage();
    }
    // The size comes from taille, not from the picture, so the window can take it before any read.
    DimmentionneAgrandissement();
}

void TfrmEtiquette::EffaceImage() {
    chemin_.clear();
    taille_ = QSize();
    aLire_ = false;
    imgEtiquette->setImage(QImage());
    setWindowTitle(QStringLiteral("Agrandissement"));
    resize(1, 1);  // the minimum size applies
}

void TfrmEtiquette::litImage() {
    // Cleared before reading, so a failed read is not tried again on the next show.
    aLire_ = false;
    const ui::ImageLue lue = ui::LitImage(chemin_);
    imgEtiquette->setImage(lue.image, lue.erreur);
    if (!lue.ok()) {
        resize(std::max(width(), 280), std::max(height(), 90));  // room for the reason
    }
}

ZoomEtiquette TfrmEtiquette::zoom() const {
    const QAction* coche = zooms_->checkedAction();
    // With no checked item, 100% is used.
    return coche ? static_cast<ZoomEtiquette>(coche->data().toInt()) : ZoomEtiquette::Z100;
}

void TfrmEtiquette::setZoom(ZoomEtiquette zoom) {
    for (QAction* a : zooms_->actions()) {
        // A value that matches no item leaves the current check as it is.
        if (a->data().toInt() == static_cast<int>(zoom)) {
            a->setChecked(true);
        }
    }
}

bool TfrmEtiquette::resteAuDessus() const {
    return mnuImageTop->isChecked();
}

void TfrmEtiquette::DimmentionneAgrandissement() {
    // An empty size (none given, or after EffaceImage) leaves the window as it is.
    if (taille_.isEmpty()) {
        return;  // no picture: the window keeps its smallest size
    }
    QSize client = TailleAgrandissement(taille_, zoom());
    if (const QScreen* ecran = screen()) {
        const QSize dispo = ecran->availableGeometry().size() - QSize(kDecor, kDecor);
        if (client.width() > dispo.width() || client.height() > dispo.height()) {
            const QSize bord(10, 10);
            // The 10-pixel border is kept out of the scaling: a 1610x810 client on a 1280x800 free
            // area gives dispo 1232x752, the picture 1600x800 fits into 1222x742 as 1222x611, and
            // the window becomes 1232x621.
            client = (client - bord).scaled(dispo - bord, Qt::KeepAspectRatio) + bord;
        }
    }
    resize(client);
    setWindowTitle(TitreAgrandissement(zoom()));
}

void TfrmEtiquette::mnuImage100Click(QAction* item) {
    item->setChecked(true);
    DimmentionneAgrandissement();
}

void TfrmEtiquette::mnuImageTopClick() {
    mnuImageTop->setChecked(!mnuImageTop->isChecked());
}

void TfrmEtiquette::imgEtiquetteDblClick() {
    // Brings back the zoom's size after the user resized the window by hand.
    DimmentionneAgrandissement();
}

void TfrmEtiquette::Montre() {
    show();
    raise();
    activateWindow();
}

void TfrmEtiquette::ChargeParamEtiquette(const QString& valeur) {
    const std::optional<card::ParamEtiquette> param = LitParamEtiquette(valeur);
    // An unreadable settings text changes nothing.
    if (!param) {
        return;
    }
    // A place on a screen no longer there comes back to the first one.
    QPoint place(param->gauche, param->haut);
    // Tested 20 pixels inside the top-left corner, where the window's title bar lies.
    if (!QGuiApplication::screenAt(place + QPoint(20, 20))) {
        place = placeInitiale();
    }
    move(place);
    mnuImageTop->setChecked(param->resteAuDessus);
    setZoom(param->zoom);
    DimmentionneAgrandissement();
    if (resteAuDessus() && parentWidget() && parentWidget()->isVisible()) {
        // Shown without taking the activation, so the focus stays on the main window.
        setAttribute(Qt::WA_ShowWithoutActivating, true);
        show();
        setAttribute(Qt::WA_ShowWithoutActivating, false);
    }
}

QString TfrmEtiquette::ParamEtiquette() const {
    return TexteParamEtiquette(
        {.haut = y(), .gauche = x(), .resteAuDessus = resteAuDessus(), .zoom = zoom()});
}

void TfrmEtiquette::FormDeactivate() {
    if (!resteAuDessus()) {
        hide();
    }
}

void TfrmEtiquette::showEvent(QShowEvent* event) {
    // The deferred read happens before the window is painted.
    if (aLire_) {
        litImage();
    }
    QWidget::showEvent(event);
}

void TfrmEtiquette::keyPressEvent(QKeyEvent* event) {
    // Escape with a modifier goes to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmEtiquette::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is a popup window, so the focusWindowChanged handler does not hide the window while
    // it is open.
    mnuImage->exec(event->globalPos());
}

bool TfrmEtiquette::eventFilter(QObject* watched, QEvent* event) {
    // The main window's FormShow and FormHide.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Show && resteAuDessus()) {
            setAttribute(Qt::WA_ShowWithoutActivating, true);
            show();
            setAttribute(Qt::WA_ShowWithoutActivating, false);
        } else if (event->type() == QEvent::Hide) {
            hide();
        }
    }
    // The main window's events always go on to it; none is consumed here.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vinorium::card
