// The program's report files: writing the pages, and reading them back with
// every check a damaged or foreign file needs.

#include "reports/fichieretat.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

namespace vinorium::reports {

namespace {

const QByteArray kSignature = QByteArrayLiteral("VINORIUM-ETAT\n");
// 14 bytes of signature, 2 of version, 8 of length and 32 of SHA-256 digest, so 56 in all.
// LitFichierEtat reads exactly this much first and takes the digest from the last 32 bytes.
constexpr int kTailleEntete = 14 + 2 + 8 + 32;
// 2^31 bytes is the largest contents length accepted. It is checked before the contents are read,
// so a forged length cannot make the reader allocate more than that.
constexpr qint64 kTailleMaximale = qint64(1) << 31;

// The field order and widths must match the reads in litPage exactly. Kind and alignment are
// narrowed to one byte each, and the colours are widened to quint32.
void ecrit(QDataStream& s, const Instruction& ins) {
    s << static_cast<quint8>(ins.genre) << static_cast<quint8>(ins.alignement) << ins.retourLigne << ins.etire
      << ins.police << static_cast<quint32>(ins.couleur) << static_cast<quint32>(ins.fond) << ins.epaisseur
      << ins.image << ins.rect << ins.texte;
}

// Serialises everything after the header, section by section. Each list is preceded by a quint32
// count, which Lecteur checks against the bytes left before looping.
QByteArray contenu(const Document& d) {
    QByteArray octets;
    QDataStream s(&octets, QIODevice::WriteOnly);
    // Pinned on both sides so that the encoding of QString, QRectF and the rest does not depend on
    // the Qt version running.
    s.setVersion(QDataStream::Qt_6_4);
    s << d.titre << d.taille << static_cast<qint32>(d.orientation) << d.date << static_cast<qint32>(d.zoom)
      << static_cast<qint32>(d.pourcentageZoom) << d.apercuMaximise;
    // Texts refer to fonts by their position in this list, so the order written here is the index
    // the reader checks against.
    s << static_cast<quint32>(d.polices.size());
    for (const QFont& f : d.polices) {
        s << f.toString();
    }
    s << static_cast<quint32>(d.images.size());
    // Each picture is stored as its name followed by PNG bytes, re-encoded from the QImage. Image
    // instructions refer to it by position.
    for (const ImageDocument& i : d.images) {
        QByteArray png;
        QBuffer tampon(&png);
        tampon.open(QIODevice::WriteOnly);
        i.image.save(&tampon, "PNG");
        s << i.nom << png;
    }
    s << static_cast<quint32>(d.dessins.size());
    for (const QPicture& p : d.dessins) {
        // The raw record data of the QPicture. The reader rebuilds it and replays it to prove it
        // plays.
        s << QByteArray(p.data(), static_cast<qsizetype>(p.size()));
    }
    s << static_cast<quint32>(d.pages.size());
    for (const Page& p : d.pages) {
        // For each page, its bands come first and then its instructions. Each band's premiere and
        // nombre name a slice of this page's instructions.
        s << static_cast<quint32>(p.bandes.size());
        for (const BandePlacee& b : p.bandes) {
            s << static_cast<qint32>(b.genre) << b.nom << b.rect << static_cast<qint32>(b.premiere)
              << static_cast<qint32>(b.nombre) << static_cast<qint32>(b.ligne) << b.titresColonnes
              << b.repetee;
        }
        s << static_cast<quint32>(p.instructions.size());
        for (const Instruction& ins : p.instructions) {
            ecrit(s, ins);
        }
    }
    return octets;
}

// Reads the contents; false when anything is out of place.
class Lecteur {
  public:
    explicit Lecteur(const QByteArray& octets) : s_(octets) { s_.setVersion(QDataStream::Qt_6_4); }

    // Reads the sections in the writer's order and stops at the first problem. On false, d may be
    // partly filled; LitFichierEtat then drops it.
    bool lit(Document& d) {
        qint32 orientation = 0;
        qint32 zoom = 0;
        qint32 pourcentage = 0;
        s_ >> d.titre >> d.taille >> orientation >> d.date >> zoom >> pourcentage >> d.apercuMaximise;
        // Orientation must be 0–1 and zoom 0–2, the values accepted for the two enums. The page
        // size must be valid and at most 1e5 in each dimension.
        if (!ok() || orientation < 0 || orientation > 1 || zoom < 0 || zoom > 2 || !d.taille.isValid() ||
            d.taille.width() > 1e5 || d.taille.height() > 1e5) {
            return false;
        }
        d.orientation = static_cast<Orientation>(orientation);
        d.zoom = static_cast<ModeZoom>(zoom);
        d.pourcentageZoom = pourcentage;
        quint32 n = 0;
        // At most 65535 fonts, and at least 4 bytes each, since a serialised QString starts with a
        // quint32 length.
        if (!compte(n, 4) || n > 65535) {
            return false;
        }
        for (quint32 i = 0; i < n; ++i) {
            QString texte;
            s_ >> texte;
            QFont f;
            // fromString rejects a description it cannot parse, so a bad font name fails here
            // rather than at printing.
            if (!ok() || !f.fromString(texte)) {
                return false;
            }
            d.polices.push_back(f);
        }
        if (!compte(n, 8)) {
            return false;
        }
        for (quint32 i = 0; i < n; ++i) {
            ImageDocument image;
            QByteArray png;
            s_ >> image.nom >> png;
            // The image sections need at least 8 bytes per record: two length prefixes. The PNG
            // must also decode.
            if (!ok() || !image.image.loadFromData(png, "PNG")) {
                return false;
            }
            d.images.push_back(std::move(image));
        }
        if (!compte(n, 4)) {
            return false;
        }
        for (quint32 i = 0; i < n; ++i) {
            QByteArray donnees;
            s_ >> donnees;
            if (!ok()) {
                return false;
            }
            QPicture dessin;
            dessin.setData(donnees.constData(), static_cast<uint>(donnees.size()));
            // A drawing whose records do not play is damaged.
            QImage essai(1, 1, QImage::Format_ARGB32_Premultiplied);
            QPainter peintre(&essai);
            if (!dessin.play(&peintre)) {
                return false;
            }
            d.dessins.push_back(dessin);
        }
        if (!compte(n, 8)) {
            return false;
        }
        for (quint32 i = 0; i < n; ++i) {
            Page page;
            if (!litPage(d, page)) {
                return false;
            }
            d.pages.push_back(std::move(page));
        }
        // Trailing bytes after the last page also mean damage: the contents must be consumed
        // exactly.
        return ok() && s_.atEnd();
    }

  private:
    // Once a read fails, the stream status stays set. One check after a batch of reads therefore
    // covers every read in it.
    bool ok() const { return s_.status() == QDataStream::Ok; }

    // A count of records of at least that many bytes each: no more than what is left.
    bool compte(quint32& n, qint64 tailleMinimale) {
        s_ >> n;
        return ok() && static_cast<qint64>(n) * tailleMinimale <= s_.device()->bytesAvailable();
    }

    bool litPage(const Document& d, Page& page) {
        quint32 n = 0;
        if (!compte(n, 40)) {
            return false;
        }
        for (quint32 i = 0; i < n; ++i) {
            BandePlacee b;
            qint32 genre = 0;
            qint32 premiere = 0;
            qint32 nombre = 0;
            qint32 ligne = 0;
            // Mirrors the band fields written in contenu, in the same order.
            s_ >> genre >> b.nom >> b.rect >> premiere >> nombre >> ligne >> b.titresColonnes >> b.repetee;
            // Kinds from 0 through the value of PiedPage are accepted; negative positions and
            // counts are refused.
            if (!ok() || genre < 0 || genre > static_cast<qint32>(GenreBande::PiedPage) || premiere < 0 ||
                nombre < 0 || ligne < 0) {
                return false;
            }
            b.genre = static_cast<GenreBande>(genre);
            b.premiere = premiere;
            b.nombre = nombre;
            b.ligne = ligne;
            page.bandes.push_back(std::move(b));
        }
        if (!compte(n, 40)) {
            return false;
        }
        // Bounded by compte: n is at most the remaining bytes divided by 40.
        page.instructions.reserve(n);
        for (quint32 i = 0; i < n; ++i) {
            Instruction ins;
            quint8 genre = 0;
            quint8 alignement = 0;
            quint32 couleur = 0;
            quint32 fond = 0;
            s_ >> genre >> alignement >> ins.retourLigne >> ins.etire >> ins.police >> couleur >> fond >>
                ins.epaisseur >> ins.image >> ins.rect >> ins.texte;
            if (!ok() || genre > static_cast<quint8>(GenreInstruction::Dessin) ||
                alignement > static_cast<quint8>(Alignement::Droite)) {
                return false;
            }
            ins.genre = static_cast<GenreInstruction>(genre);
            ins.alignement = static_cast<Alignement>(alignement);
            ins.couleur = couleur;
            ins.fond = fond;
            // A text must name a font already read. Image and Dessin both use the image field, as
            // an index into images or into drawings. Other kinds carry no index to check.
            const bool indexValide =
                (ins.genre != GenreInstruction::Texte || ins.police < d.polices.size()) &&
                (ins.genre != GenreInstruction::Image ||
                 (ins.image >= 0 && static_cast<size_t>(ins.image) < d.images.size())) &&
                (ins.genre != GenreInstruction::Dessin ||
                 (ins.image >= 0 && static_cast<size_t>(ins.image) < d.dessins.size()));
            if (!indexValide) {
                return false;
            }
            page.instructions.push_back(std::move(ins));
        }
        for (const BandePlacee& b : page.bandes) {
            // Each band's slice [premiere, premiere + nombre) must lie within this page's
            // instructions. The 64-bit sum keeps two values near INT_MAX from wrapping.
            if (static_cast<qint64>(b.premiere) + b.nombre > static_cast<qint64>(page.instructions.size())) {
                return false;
            }
        }
        return true;
    }

    QDataStream s_;
};

}  // namespace

bool EcritFichierEtat(const Document& document, const QString& fichier, QString* erreur) {
    // The contents are built first, because the header needs their length and SHA-256.
    const QByteArray donnees = contenu(document);
    QByteArray entete;
    {
        QDataStream s(&entete, QIODevice::WriteOnly);
        s.writeRawData(kSignature.constData(), static_cast<int>(kSignature.size()));
        // The default QDataStream byte order writes the version and length big-endian, as the
        // header layout states.
        s << kVersionFichierEtat << static_cast<quint64>(donnees.size());
        const QByteArray somme = QCryptographicHash::hash(donnees, QCryptographicHash::Sha256);
        s.writeRawData(somme.constData(), static_cast<int>(somme.size()));
    }
    // QSaveFile replaces the target only on commit(), so a failed write leaves any previous file
    // untouched.
    QSaveFile sortie(fichier);
    if (!sortie.open(QIODevice::WriteOnly) || sortie.write(entete) != entete.size() ||
        sortie.write(donnees) != donnees.size() || !sortie.commit()) {
        if (erreur) {
            *erreur = QStringLiteral("Impossible d'enregistrer l'état dans le fichier « %1 » : %2")
                          .arg(fichier, sortie.errorString());
        }
        return false;
    }
    return true;
}

std::shared_ptr<Document> LitFichierEtat(const QString& fichier, QString* erreur) {
    // Stores the message when the caller asked for one, and returns an empty pointer.
    const auto echec = [erreur](const QString& message) {
        if (erreur) {
            *erreur = message;
        }
        return std::shared_ptr<Document>();
    };
    const QString nom = QFileInfo(fichier).fileName();
    QFile f(fichier);
    // Checked before opening, so a missing path or a directory gets its own message instead of an
    // open error.
    if (!QFileInfo(fichier).isFile()) {
        return echec(QStringLiteral("Le fichier n'existe pas"));
    }
    if (!f.open(QIODevice::ReadOnly)) {
        return echec(QStringLiteral("Impossible de lire le fichier « %1 » : %2").arg(nom, f.errorString()));
    }
    // A file shorter than the header gives a short read, which the checks below handle.
    const QByteArray debut = f.read(kTailleEntete);
    // A missing signature means a foreign file. A file with the right signature but a short header
    // counts as damaged instead.
    if (debut.size() < kSignature.size() || !debut.startsWith(kSignature)) {
        return echec(QStringLiteral("Le fichier « %1 » n'est pas un état enregistré par Vinorium.").arg(nom));
    }
    const QString endommage =
        QStringLiteral("Le fichier « %1 » est endommagé : l'état qu'il contient ne peut pas être lu.")
            .arg(nom);
    if (debut.size() < kTailleEntete) {
        return echec(endommage);
    }
    QDataStream s(debut);
    s.skipRawData(static_cast<int>(kSignature.size()));
    quint16 version = 0;
    quint64 longueur = 0;
    s >> version >> longueur;
    // The digest is the last 32 of the 56 header bytes.
    const QByteArray somme = debut.right(32);
    // Checked before length and checksum, so a newer file gets the update message rather than
    // "damaged".
    if (version > kVersionFichierEtat) {
        return echec(QStringLiteral("Le fichier « %1 » a été enregistré par une version plus récente de "
                                    "Vinorium : mettez le programme à jour pour l'ouvrir.")
                         .arg(nom));
    }
    // The length must equal the file size minus the header. Example: a 1,056-byte file must
    // declare 1,000, so truncated or extended files fail here.
    if (version == 0 || longueur > static_cast<quint64>(kTailleMaximale) ||
        static_cast<qint64>(longueur) != f.size() - kTailleEntete) {
        return echec(endommage);
    }
    const QByteArray donnees = f.read(static_cast<qint64>(longueur));
    if (donnees.size() != static_cast<qsizetype>(longueur) ||
        QCryptographicHash::hash(donnees, QCryptographicHash::Sha256) != somme) {
        return echec(endommage);
    }
    auto document = std::make_shared<Document>();
    // The contents are parsed only after the checksum matches. Each count, kind and index is still
    // checked by Lecteur.
    Lecteur lecteur(donnees);
    if (!lecteur.lit(*document)) {
        return echec(endommage);
    }
    return document;
}

}  // namespace vinorium::reports
