// A laid-out report: its tables of fonts, pictures and drawings, and the
// readings of its placed bands.

#include "reports/document.h"

#include <algorithm>
#include <cstring>

namespace vinorium::reports {

// Looks for an equal font and returns its index, appending the font only when none is found. Each
// distinct font is stored once and referred to by number.
quint16 Document::police(const QFont& f) {
    for (size_t i = 0; i < polices.size(); ++i) {
        if (polices[i] == f) {
            return static_cast<quint16>(i);
        }
    }
    polices.push_back(f);
    return static_cast<quint16>(polices.size() - 1);
}

// Matching needs both the same cache key and the same name. A copy of the same QImage shares its
// cache key and is found again, but an equal picture loaded separately is stored again.
qint32 Document::image(const QImage& i, const QString& nom) {
    for (size_t k = 0; k < images.size(); ++k) {
        if (images[k].image.cacheKey() == i.cacheKey() && images[k].nom == nom) {
            return static_cast<qint32>(k);
        }
    }
    images.push_back({i, nom});
    return static_cast<qint32>(images.size() - 1);
}

// Drawings are never looked up; each call appends a new entry.
qint32 Document::dessin(const QPicture& d) {
    dessins.push_back(d);
    return static_cast<qint32>(dessins.size() - 1);
}

QStringList Document::textes(const Page& page, const BandePlacee& bande) const {
    std::vector<const Instruction*> elements;
    // The band's range is clipped to the page's instructions, so a band running past the end reads
    // only what exists.
    const int fin = std::min(bande.premiere + bande.nombre, static_cast<int>(page.instructions.size()));
    for (int i = std::max(0, bande.premiere); i < fin; ++i) {
        const Instruction& ins = page.instructions[static_cast<size_t>(i)];
        if (ins.genre == GenreInstruction::Texte || ins.genre == GenreInstruction::Image) {
            elements.push_back(&ins);
        }
    }
    // Sorted top to bottom, then left to right. Tops within 0.5 of each other count as one line,
    // e.g. 10.0 and 10.3 are ordered by left edge, but 10 and 11 by top.
    std::stable_sort(elements.begin(), elements.end(), [](const Instruction* a, const Instruction* b) {
        if (qAbs(a->rect.top() - b->rect.top()) > 0.5) {
            return a->rect.top() < b->rect.top();
        }
        return a->rect.left() < b->rect.left();
    });
    QStringList t;
    for (const Instruction* ins : elements) {
        t << ins->texte;
    }
    return t;
}

// Each match pairs a page index counted from 0 with a pointer into that page's bands. The pointers
// stay valid while pages is unchanged.
std::vector<std::pair<int, const BandePlacee*>> Document::bandes(const QString& nom) const {
    std::vector<std::pair<int, const BandePlacee*>> r;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const BandePlacee& b : pages[p].bandes) {
            if (b.nom == nom) {
                r.emplace_back(static_cast<int>(p), &b);
            }
        }
    }
    return r;
}

std::vector<std::pair<int, const BandePlacee*>> Document::bandes(GenreBande genre) const {
    std::vector<std::pair<int, const BandePlacee*>> r;
    for (size_t p = 0; p < pages.size(); ++p) {
        for (const BandePlacee& b : pages[p].bandes) {
            if (b.genre == genre) {
                r.emplace_back(static_cast<int>(p), &b);
            }
        }
    }
    return r;
}

bool Document::memeContenu(const Document& autre) const {
    if (titre != autre.titre || taille != autre.taille || orientation != autre.orientation ||
        date != autre.date || zoom != autre.zoom || pourcentageZoom != autre.pourcentageZoom ||
        apercuMaximise != autre.apercuMaximise || polices != autre.polices || pages != autre.pages ||
        images.size() != autre.images.size() || dessins.size() != autre.dessins.size()) {
        return false;
    }
    for (size_t i = 0; i < images.size(); ++i) {
        // Both sides are converted to ARGB32, so images equal in pixels but stored in different
        // formats still match.
        const QImage a = images[i].image.convertToFormat(QImage::Format_ARGB32);
        const QImage b = autre.images[i].image.convertToFormat(QImage::Format_ARGB32);
        if (images[i].nom != autre.images[i].nom || a != b) {
            return false;
        }
    }
    for (size_t i = 0; i < dessins.size(); ++i) {
        if (dessins[i].size() != autre.dessins[i].size() ||
            std::memcmp(dessins[i].data(), autre.dessins[i].data(), dessins[i].size()) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace vinorium::reports
