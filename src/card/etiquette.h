#pragma once

// The rules of the label picture that need no window: where a stored
// reference points, how the thumbnail fits its box, how large the
// enlargement window is at each zoom, and the label window's saved settings.

#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace vinorium::card {

// The box of the card's thumbnail.
inline constexpr QSize kBoiteVignette{46, 30};

// The thumbnail's place in its box (relative to the box's top left corner):
// the picture fitted into 46 × 30 keeping its proportions, each side rounded
// to the nearest pixel (at least 1), then centred, the halves truncated.
//   300 × 100: 46 × 15 (100 / 300 × 46 = 15.3), 7 pixels down (15 / 2).
//   100 × 300: 10 × 30 (100 / 300 × 30 = 10), 18 pixels right (36 / 2).
QRect PlaceVignette(QSize image);

// A reference is a bare file name (a file of the images folder) or a path.
// The Windows program wrote paths with backslashes; either separator counts.
bool EstNomSeul(const QString& reference);
// The file a stored reference names.
//   "yquem.jpg"                 → <images>/yquem.jpg
//   "/home/anne/Photos/a.jpg"   → itself
QString CheminEtiquette(const QString& reference, const QString& dossierImages);
// Whether a chosen file lies directly in the images folder. Folders compare
// as the file system sees them (links resolved, letter case significant).
bool DansDossierImages(const QString& fichier, const QString& dossierImages);

// The zooms of the enlargement window, numbered as the settings store them.
enum class ZoomEtiquette { Z200 = 0, Z100 = 1, Z50 = 2, Z25 = 3 };
inline constexpr int kNombreZooms = 4;
double FacteurZoom(ZoomEtiquette zoom);
// "200%", "100%", "50%", "25%".
QString TexteZoom(ZoomEtiquette zoom);
// "Agrandissement (50%)".
QString TitreAgrandissement(ZoomEtiquette zoom);
// The client size of the enlargement window: each side of the picture times
// the factor, truncated, plus 10 (the white border and the frame).
//   400 × 300 at 50 %: 210 × 160.
QSize TailleAgrandissement(QSize image, ZoomEtiquette zoom);

// The label window's saved settings: the value "Etiquette", four lines
// separated by carriage returns: top, left, stay-on-top ("-1" or "0"), zoom.
struct ParamEtiquette {
    int haut = 35;
    int gauche = 35;
    bool resteAuDessus = false;
    ZoomEtiquette zoom = ZoomEtiquette::Z100;
    bool operator==(const ParamEtiquette&) const = default;
};
// Nothing for an empty value (the window keeps its first place and 100 %);
// a value that does not read (a line missing, a position that is not a
// number, a zoom outside 0 to 3) gives the defaults above.
std::optional<ParamEtiquette> LitParamEtiquette(const QString& valeur);
QString TexteParamEtiquette(const ParamEtiquette& param);

}  // namespace vinorium::card
