// Fuzz target: any bytes handed to the label pictures' JPEG decoder give a
// picture or a French reason, never a crash, a hang, a leak or more memory
// than the decoder's limits allow. Each input is decoded as the card does it
// (for its thumbnail, at libjpeg's reduced scales), as the label window does
// it (whole), and under tight limits (so that the refusals run too); its EXIF
// orientation is read on the side.

#include "ui/imagejpeg.h"

#include <cstdint>
#include <cstdlib>

namespace {

using vinorium::ui::DecodeJpeg;
using vinorium::ui::ImageLue;
using vinorium::ui::LimitesImage;

// A picture or a reason, exactly one of them; a picture no larger than the
// limits allow, with the size the file declares.
void verifie(const ImageLue& lue, const LimitesImage& limites) {
    if (lue.ok() == !lue.erreur.isEmpty()) {
        std::abort();
    }
    if (lue.ok() && (static_cast<qint64>(lue.image.width()) * lue.image.height() > limites.pixelsImage ||
                     !lue.tailleOrigine.isValid())) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t taille) {
    const LimitesImage ordinaires;
    verifie(DecodeJpeg(data, taille, QSize(46, 30)), ordinaires);
    verifie(DecodeJpeg(data, taille), ordinaires);

    LimitesImage etroites;
    etroites.pixelsSource = 256 * 256;
    etroites.pixelsImage = 32 * 32;
    etroites.memoireDecodeur = 1L << 20;
    etroites.passesMax = 3;
    etroites.avertissementsMax = 2;
    verifie(DecodeJpeg(data, taille, {}, etroites), etroites);

    const int orientation = vinorium::ui::OrientationExif(data, taille);
    if (orientation < 1 || orientation > 8) {
        std::abort();
    }
    return 0;
}
