// Writes the seed corpus of the JPEG fuzz target: tiny pictures of every kind
// the label decoder meets, made with libjpeg's encoder so that each one is a
// well-formed start for the fuzzer's mutations.
//   fuzz_jpeg_graines FOLDER

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

struct Graine {
    const char* nom;
    int largeur;
    int hauteur;
    J_COLOR_SPACE entree;   // components given to the encoder
    J_COLOR_SPACE fichier;  // colour space written in the file
    bool progressive;
    bool arithmetique;
    int redemarrage;               // restart interval in MCU rows, 0: none
    int echantillonnage;           // horizontal and vertical factor of the first component
    int orientation;               // EXIF orientation written in APP1, 0: no APP1
    bool passesUnitaires = false;  // one scan per coefficient and bit (380 scans)
    int declareeL = 0;             // size written in the frame header in place of
    int declareeH = 0;             // the real one (0: the real one), data unchanged
};

// A progressive scan script of 380 scans: the DC coefficients in two bits, then
// every AC coefficient of every component alone, first its high bits, then its
// last bit (the most scans a real encoder could write, about).
std::vector<jpeg_scan_info> passesUnitaires() {
    std::vector<jpeg_scan_info> passes;
    passes.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 1});
    passes.push_back({3, {0, 1, 2, 0}, 0, 0, 1, 0});
    for (int ah = 0; ah <= 1; ++ah) {
        for (int composante = 0; composante < 3; ++composante) {
            for (int k = 1; k < 64; ++k) {
                passes.push_back({1, {composante, 0, 0, 0}, k, k, ah, 1 - ah});
            }
        }
    }
    return passes;
}

// Writes another size into the frame header (SOF0, SOF1, SOF2, SOF9, SOF10).
void declareTaille(unsigned char* jpeg, unsigned long taille, int largeur, int hauteur) {
    for (unsigned long i = 2; i + 9 < taille && jpeg[i] == 0xFF;) {
        const unsigned char marqueur = jpeg[i + 1];
        if (marqueur == 0xC0 || marqueur == 0xC1 || marqueur == 0xC2 || marqueur == 0xC9 ||
            marqueur == 0xCA) {
            jpeg[i + 5] = static_cast<unsigned char>(hauteur >> 8);
            jpeg[i + 6] = static_cast<unsigned char>(hauteur & 0xFF);
            jpeg[i + 7] = static_cast<unsigned char>(largeur >> 8);
            jpeg[i + 8] = static_cast<unsigned char>(largeur & 0xFF);
            return;
        }
        i += 2 + ((static_cast<unsigned long>(jpeg[i + 2]) << 8) | jpeg[i + 3]);
    }
}

// An APP1 "Exif" payload holding only the orientation tag, little-endian.
std::vector<unsigned char> exif(int orientation) {
    std::vector<unsigned char> p = {'E',
                                    'x',
                                    'i',
                                    'f',
                                    0,
                                    0,  // identifier
                                    'I',
                                    'I',
                                    42,
                                    0,
                                    8,
                                    0,
                                    0,
                                    0,  // TIFF header, IFD at 8
                                    1,
                                    0,  // one entry
                                    0x12,
                                    0x01,
                                    3,
                                    0,
                                    1,
                                    0,
                                    0,
                                    0,  // 0x0112 SHORT, count 1
                                    static_cast<unsigned char>(orientation),
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0,
                                    0};  // no next IFD
    return p;
}

bool ecrit(const std::string& dossier, const Graine& g) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr erreurs;
    cinfo.err = jpeg_std_error(&erreurs);
    jpeg_create_compress(&cinfo);
    unsigned char* sortie = nullptr;
    unsigned long taille = 0;
    jpeg_mem_dest(&cinfo, &sortie, &taille);

    const int composantes = g.entree == JCS_GRAYSCALE ? 1 : g.entree == JCS_CMYK ? 4 : 3;
    cinfo.image_width = static_cast<JDIMENSION>(g.largeur);
    cinfo.image_height = static_cast<JDIMENSION>(g.hauteur);
    cinfo.input_components = composantes;
    cinfo.in_color_space = g.entree;
    jpeg_set_defaults(&cinfo);
    jpeg_set_colorspace(&cinfo, g.fichier);
    jpeg_set_quality(&cinfo, 50, TRUE);
    cinfo.comp_info[0].h_samp_factor = g.echantillonnage;
    cinfo.comp_info[0].v_samp_factor = g.echantillonnage;
    cinfo.arith_code = g.arithmetique ? TRUE : FALSE;
    cinfo.restart_in_rows = g.redemarrage;
    const std::vector<jpeg_scan_info> script = passesUnitaires();
    if (g.passesUnitaires) {
        cinfo.scan_info = script.data();
        cinfo.num_scans = static_cast<int>(script.size());
    } else if (g.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    if (g.orientation) {
        const std::vector<unsigned char> app1 = exif(g.orientation);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, app1.data(), static_cast<unsigned int>(app1.size()));
    }
    std::vector<unsigned char> ligne(static_cast<std::size_t>(g.largeur * composantes));
    while (cinfo.next_scanline < cinfo.image_height) {
        for (std::size_t i = 0; i < ligne.size(); ++i) {  // a gradient, so that blocks differ
            ligne[i] = static_cast<unsigned char>((i * 37 + cinfo.next_scanline * 91) & 0xFF);
        }
        JSAMPROW rangee = ligne.data();
        jpeg_write_scanlines(&cinfo, &rangee, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    if (g.declareeL) {
        declareTaille(sortie, taille, g.declareeL, g.declareeH);
    }

    const std::string chemin = dossier + "/" + g.nom + ".jpg";
    std::FILE* f = std::fopen(chemin.c_str(), "wb");
    const bool ok = f && std::fwrite(sortie, 1, taille, f) == taille;
    if (f) {
        std::fclose(f);
    }
    std::free(sortie);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const Graine graines[] = {
        {"rgb-8x8", 8, 8, JCS_RGB, JCS_YCbCr, false, false, 0, 2, 0},
        {"rgb-1x1", 1, 1, JCS_RGB, JCS_YCbCr, false, false, 0, 2, 0},
        {"rgb-17x9-444", 17, 9, JCS_RGB, JCS_YCbCr, false, false, 0, 1, 0},
        {"rgb-progressif", 24, 16, JCS_RGB, JCS_YCbCr, true, false, 0, 2, 0},
        {"rgb-arithmetique", 16, 16, JCS_RGB, JCS_YCbCr, false, true, 0, 2, 0},
        {"rgb-progressif-arithmetique", 16, 8, JCS_RGB, JCS_YCbCr, true, true, 0, 2, 0},
        {"rgb-redemarrage", 32, 32, JCS_RGB, JCS_YCbCr, false, false, 1, 2, 0},
        {"gris", 12, 20, JCS_GRAYSCALE, JCS_GRAYSCALE, false, false, 0, 1, 0},
        {"gris-progressif", 9, 9, JCS_GRAYSCALE, JCS_GRAYSCALE, true, false, 0, 1, 0},
        {"cmyk-adobe", 8, 8, JCS_CMYK, JCS_CMYK, false, false, 0, 1, 0},
        {"ycck", 16, 8, JCS_CMYK, JCS_YCCK, false, false, 0, 1, 0},
        {"exif-6", 20, 10, JCS_RGB, JCS_YCbCr, false, false, 0, 2, 6},
        {"exif-3-progressif", 10, 20, JCS_RGB, JCS_YCbCr, true, false, 0, 2, 3},
        {"exif-8", 16, 16, JCS_RGB, JCS_YCbCr, false, false, 0, 2, 8},
        {"rgb-72x40", 72, 40, JCS_RGB, JCS_YCbCr, false, false, 0, 2, 0},
        // Sizes declared far beyond the data: the reduced scales, the pixel
        // and memory limits, and a long walk of scans over a large picture.
        {"declaree-4000x3000", 8, 8, JCS_RGB, JCS_YCbCr, false, false, 0, 2, 0, false, 4000, 3000},
        {"declaree-cmyk-6000x4000", 8, 8, JCS_CMYK, JCS_CMYK, false, false, 0, 1, 0, false, 6000, 4000},
        {"declaree-progressive-20000", 24, 16, JCS_RGB, JCS_YCbCr, true, false, 0, 2, 0, false, 20000, 20000},
        {"declaree-30000", 32, 32, JCS_RGB, JCS_YCbCr, false, false, 1, 2, 0, false, 30000, 30000},
        {"passes-380", 64, 64, JCS_RGB, JCS_YCbCr, true, false, 0, 1, 0, true},
        {"passes-380-declaree-6000", 64, 64, JCS_RGB, JCS_YCbCr, true, false, 0, 1, 0, true, 6000, 6000},
    };
    for (const Graine& g : graines) {
        if (!ecrit(argv[1], g)) {
            std::fprintf(stderr, "could not write %s\n", g.nom);
            return 1;
        }
    }
    return 0;
}
