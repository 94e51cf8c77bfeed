// The JPEG decoder of label pictures: libjpeg called directly, under an error
// manager that returns here by longjmp instead of ending the program, with
// the limits of LimitesImage checked from the header before any pixel is
// decoded. Also the EXIF orientation of camera pictures.

#include "ui/imagejpeg.h"

#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace vinorium::ui {

namespace {

// Why a decode stopped.
enum class Echec { Aucun, NonJpeg, Tronque, Endommage, NonPrisEnCharge, TropGrande, Memoire };

// libjpeg's error manager, extended: libjpeg sees the first member; the
// callbacks below find the rest from it.
struct GestionErreurs {
    jpeg_error_mgr pub;
    jpeg_progress_mgr progression;
    std::jmp_buf retour;
    Echec echec;
    int avertissements;
    int avertissementsMax;
    int passesMax;
    // While header and picture data are read, a premature end of the data is
    // fatal; once every line is out, a missing end marker is not.
    bool lectureImage;
};

GestionErreurs* gestion(j_common_ptr cinfo) {
    return reinterpret_cast<GestionErreurs*>(cinfo->err);
}

Echec categorie(int code) {
    switch (code) {
        case JERR_NO_SOI:
            return Echec::NonJpeg;
        case JERR_INPUT_EMPTY:
        case JERR_INPUT_EOF:
            return Echec::Tronque;
        case JERR_OUT_OF_MEMORY:
        case JERR_NO_BACKING_STORE:
        case JERR_TFILE_CREATE:
        case JERR_TFILE_READ:
        case JERR_TFILE_SEEK:
        case JERR_TFILE_WRITE:
            return Echec::Memoire;
        case JERR_IMAGE_TOO_BIG:
        case JERR_WIDTH_OVERFLOW:
            return Echec::TropGrande;
        case JERR_BAD_PRECISION:
        case JERR_NOT_COMPILED:
        case JERR_NOTIMPL:
        case JERR_CONVERSION_NOTIMPL:
        case JERR_ARITH_NOTIMPL:
        case JERR_UNKNOWN_MARKER:
            return Echec::NonPrisEnCharge;
        default:
            return Echec::Endommage;
    }
}

[[noreturn]] void arrete(j_common_ptr cinfo, Echec echec) {
    GestionErreurs* g = gestion(cinfo);
    g->echec = echec;
    std::longjmp(g->retour, 1);
}

// error_exit: a fatal error of libjpeg.
[[noreturn]] void erreurFatale(j_common_ptr cinfo) {
    arrete(cinfo, categorie(cinfo->err->msg_code));
}

// emit_message: a warning (level -1) or a trace message (0 and above).
void message(j_common_ptr cinfo, int niveau) {
    if (niveau >= 0) {
        return;
    }
    GestionErreurs* g = gestion(cinfo);
    if (cinfo->err->msg_code == JWRN_JPEG_EOF && g->lectureImage) {
        arrete(cinfo, Echec::Tronque);
    }
    ++cinfo->err->num_warnings;
    if (++g->avertissements > g->avertissementsMax) {
        arrete(cinfo, Echec::Endommage);
    }
}

// output_message: nothing goes to the terminal.
void silence(j_common_ptr) {}

// Called by libjpeg as it works: a progressive picture with more scans than
// any encoder writes is a trap (each scan walks the whole picture again).
void surveille(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > gestion(cinfo)->passesMax) {
        arrete(cinfo, Echec::Endommage);
    }
}

void echelle(j_decompress_ptr cinfo, int huitiemes) {
    cinfo->scale_num = static_cast<unsigned int>(huitiemes);
    cinfo->scale_denom = 8;
    jpeg_calc_output_dimensions(cinfo);
}

qint64 pixelsSortie(j_decompress_ptr cinfo) {
    return static_cast<qint64>(cinfo->output_width) * cinfo->output_height;
}

// The work under libjpeg's error manager. A longjmp out of libjpeg comes back
// to the setjmp below, so nothing in this function may need destroying at
// that moment: it keeps no C++ object of its own (temporaries die within
// their statement), writes its results through the caller's pointers, and
// reads none of its locals after the jump.
bool decode(jpeg_decompress_struct* cinfo, GestionErreurs* g, const unsigned char* data, std::size_t taille,
            QSize tailleUtile, const LimitesImage* limites, QImage* image, QSize* tailleSource,
            int* orientation) {
    if (setjmp(g->retour)) {
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->progress = &g->progression;
    cinfo->mem->max_memory_to_use = limites->memoireDecodeur;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(taille));
    jpeg_save_markers(cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(cinfo, TRUE);

    *tailleSource = QSize(static_cast<int>(cinfo->image_width), static_cast<int>(cinfo->image_height));
    if (static_cast<qint64>(cinfo->image_width) * cinfo->image_height > limites->pixelsSource) {
        g->echec = Echec::TropGrande;
        return false;
    }
    for (jpeg_saved_marker_ptr m = cinfo->marker_list; m; m = m->next) {
        if (m->marker == JPEG_APP0 + 1) {
            *orientation = OrientationExif(m->data, m->data_length);
            if (*orientation != 1) {
                break;
            }
        }
    }

    const bool cmyk = cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    // QImage::Format_RGB32 holds 0xffRRGGBB: B, G, R, A in memory.
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
#else
    cinfo->out_color_space = cmyk ? JCS_CMYK : JCS_EXT_ARGB;
#endif

    // The largest scale whose picture fits the limit...
    int huitiemes = 8;
    for (; huitiemes >= 1; --huitiemes) {
        echelle(cinfo, huitiemes);
        if (pixelsSortie(cinfo) <= limites->pixelsImage) {
            break;
        }
    }
    if (huitiemes == 0) {
        g->echec = Echec::TropGrande;
        return false;
    }
    // ... or, for a thumbnail, the smallest that still covers what is shown.
    if (tailleUtile.isValid()) {
        const bool couche = *orientation >= 5;
        const unsigned int utileL =
            static_cast<unsigned int>(couche ? tailleUtile.height() : tailleUtile.width());
        const unsigned int utileH =
            static_cast<unsigned int>(couche ? tailleUtile.width() : tailleUtile.height());
        for (int n = 1; n < huitiemes; ++n) {
            echelle(cinfo, n);
            if (cinfo->output_width >= utileL && cinfo->output_height >= utileH) {
                huitiemes = n;
                break;
            }
        }
    }
    echelle(cinfo, huitiemes);

    jpeg_start_decompress(cinfo);
    const int largeur = static_cast<int>(cinfo->output_width);
    const int hauteur = static_cast<int>(cinfo->output_height);
    *image = QImage(largeur, hauteur, QImage::Format_RGB32);
    if (image->isNull()) {
        g->echec = Echec::Memoire;
        return false;
    }
    // CMYK lines come through a buffer of libjpeg's, freed with the decoder.
    JSAMPARRAY tampon = cmyk ? (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                           cinfo->output_width * 4, 1)
                             : nullptr;
    // Adobe writes CMYK inverted (0 is full ink); others as printed.
    const bool inverse = cinfo->saw_Adobe_marker;
    while (cinfo->output_scanline < cinfo->output_height) {
        const int y = static_cast<int>(cinfo->output_scanline);
        JSAMPROW ligne = cmyk ? tampon[0] : image->scanLine(y);
        if (jpeg_read_scanlines(cinfo, &ligne, 1) != 1) {
            g->echec = Echec::Tronque;
            return false;
        }
        if (cmyk) {
            auto* sortie = reinterpret_cast<QRgb*>(image->scanLine(y));
            for (int x = 0; x < largeur; ++x) {
                const unsigned char* p = tampon[0] + 4 * x;
                const int k = inverse ? p[3] : 255 - p[3];
                const auto canal = [inverse, k](int v) { return (inverse ? v : 255 - v) * k / 255; };
                sortie[x] = qRgb(canal(p[0]), canal(p[1]), canal(p[2]));
            }
        }
    }
    g->lectureImage = false;
    jpeg_finish_decompress(cinfo);
    return true;
}

QString texteEchec(Echec echec, QSize taille) {
    switch (echec) {
        case Echec::NonJpeg:
            return QStringLiteral("Le fichier n'est pas une image JPEG valide.");
        case Echec::Tronque:
            return QStringLiteral("L'image JPEG est incomplète : le fichier a été tronqué.");
        case Echec::NonPrisEnCharge:
            return QStringLiteral("Ce type d'image JPEG n'est pas pris en charge.");
        case Echec::TropGrande:
            return QStringLiteral("L'image est trop grande (%1 × %2 pixels).")
                .arg(taille.width())
                .arg(taille.height());
        case Echec::Memoire:
            return QStringLiteral("L'image est trop grande pour la mémoire disponible.");
        case Echec::Aucun:
        case Echec::Endommage:
            break;
    }
    return QStringLiteral("L'image JPEG est endommagée.");
}

}  // namespace

bool EstJpeg(const unsigned char* data, std::size_t taille) {
    return taille >= 2 && data[0] == 0xFF && data[1] == 0xD8;
}

ImageLue DecodeJpeg(const unsigned char* data, std::size_t taille, QSize tailleUtile,
                    const LimitesImage& limites) {
    ImageLue lue;
    if (!EstJpeg(data, taille)) {
        lue.erreur = texteEchec(Echec::NonJpeg, {});
        return lue;
    }
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    GestionErreurs g;
    std::memset(&g, 0, sizeof g);
    cinfo.err = jpeg_std_error(&g.pub);
    g.pub.error_exit = erreurFatale;
    g.pub.emit_message = message;
    g.pub.output_message = silence;
    g.progression.progress_monitor = surveille;
    g.echec = Echec::Aucun;
    g.avertissementsMax = limites.avertissementsMax;
    g.passesMax = limites.passesMax;
    g.lectureImage = true;

    QImage image;
    QSize tailleSource;
    int orientation = 1;
    const bool ok =
        decode(&cinfo, &g, data, taille, tailleUtile, &limites, &image, &tailleSource, &orientation);
    jpeg_destroy_decompress(&cinfo);
    if (!ok) {
        lue.erreur = texteEchec(g.echec, tailleSource);
        return lue;
    }
    lue.tailleOrigine = orientation >= 5 ? tailleSource.transposed() : tailleSource;
    lue.image = OrienteImage(image, orientation);
    return lue;
}

int OrientationExif(const unsigned char* data, std::size_t taille) {
    // "Exif" 0 0, then the TIFF header: byte order ("II" or "MM"), 42, and
    // the offset of the first directory; each entry of a directory is 12
    // bytes: tag, type, count, value. Orientation is tag 0x0112, a SHORT.
    static const unsigned char kExif[] = {'E', 'x', 'i', 'f', 0, 0};
    if (taille < sizeof kExif + 8 || std::memcmp(data, kExif, sizeof kExif) != 0) {
        return 1;
    }
    const unsigned char* t = data + sizeof kExif;
    const std::size_t n = taille - sizeof kExif;
    bool petitBoutiste = false;
    if (t[0] == 'I' && t[1] == 'I') {
        petitBoutiste = true;
    } else if (!(t[0] == 'M' && t[1] == 'M')) {
        return 1;
    }
    const auto u16 = [t, petitBoutiste](std::size_t o) -> std::size_t {
        return petitBoutiste ? t[o] | (t[o + 1] << 8) : (t[o] << 8) | t[o + 1];
    };
    const auto u32 = [&u16, petitBoutiste](std::size_t o) -> std::size_t {
        return petitBoutiste ? u16(o) | (u16(o + 2) << 16) : (u16(o) << 16) | u16(o + 2);
    };
    if (u16(2) != 42) {
        return 1;
    }
    const std::size_t repertoire = u32(4);
    if (repertoire < 8 || repertoire > n - 2) {
        return 1;
    }
    const std::size_t entrees = u16(repertoire);
    for (std::size_t i = 0; i < entrees; ++i) {
        const std::size_t e = repertoire + 2 + 12 * i;
        if (e + 12 > n) {
            return 1;
        }
        if (u16(e) == 0x0112) {
            const std::size_t valeur = u16(e + 8);
            return u16(e + 2) == 3 && valeur >= 1 && valeur <= 8 ? static_cast<int>(valeur) : 1;
        }
    }
    return 1;
}

QImage OrienteImage(const QImage& image, int orientation) {
    switch (orientation) {
        case 2:
            return image.mirrored(true, false);
        case 3:
            return image.mirrored(true, true);
        case 4:
            return image.mirrored(false, true);
        case 5:  // transposed: a quarter clockwise, then mirrored left to right
            return image.transformed(QTransform().rotate(90)).mirrored(true, false);
        case 6:
            return image.transformed(QTransform().rotate(90));
        case 7:  // transversed: a quarter clockwise, then mirrored top to bottom
            return image.transformed(QTransform().rotate(90)).mirrored(false, true);
        case 8:
            return image.transformed(QTransform().rotate(270));
        default:
            return image;
    }
}

}  // namespace vinorium::ui
