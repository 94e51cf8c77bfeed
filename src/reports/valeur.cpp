// Values of the report engine: construction from variants, text, number and
// condition readings.

#include "reports/valeur.h"

#include <cmath>

namespace vinorium::reports {

Valeur Valeur::depuis(const QVariant& v) {
    // A null variant of a known type, such as a database Null, also gives Null rather than 0 or an
    // empty text.
    if (!v.isValid() || v.isNull()) {
        return {};
    }
    switch (v.userType()) {
        case QMetaType::Bool:
            return booleen(v.toBool());
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::ULongLong:
            // Every integer type is widened to qlonglong, so an Int and a LongLong holding the
            // same number compare equal.
            return entier(v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return reel(v.toDouble());
        case QMetaType::QDateTime:
            return date(v.toDateTime());
        case QMetaType::QDate:
            // A date alone becomes midnight, which TexteDate then prints without a time.
            return date(QDateTime(v.toDate(), QTime(0, 0)));
        case QMetaType::QByteArray:
            // Byte arrays are read as UTF-8 text; any other type falls to toString.
            return texte(QString::fromUtf8(v.toByteArray()));
        default:
            return texte(v.toString());
    }
}

bool Valeur::estNumerique() const {
    const Genre g = genre();
    return g == Genre::Booleen || g == Genre::Entier || g == Genre::Reel;
}

QString TexteNombre(double nombre) {
    if (std::isnan(nombre)) {
        return QStringLiteral("nan");
    }
    // Whole numbers under 1e15 in size print as integers, 3.0 giving "3"; others use 15
    // significant digits, 12.5 giving "12,5".
    if (nombre == std::floor(nombre) && std::fabs(nombre) < 1e15) {
        return QString::number(static_cast<qlonglong>(nombre));
    }
    QString s = QString::number(nombre, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

QString TexteDate(const QDateTime& date) {
    QString s = date.date().toString(QStringLiteral("dd/MM/yyyy"));
    // Only an exact midnight drops the time.
    if (date.time() != QTime(0, 0)) {
        s += date.time().toString(QStringLiteral(" hh:mm:ss"));
    }
    return s;
}

QString Valeur::enTexte() const {
    switch (genre()) {
        case Genre::Nul:
            return QString();
        case Genre::Booleen:
            return std::get<bool>(contenu_) ? QStringLiteral("Vrai") : QStringLiteral("Faux");
        case Genre::Entier:
            return QString::number(std::get<qlonglong>(contenu_));
        case Genre::Reel:
            return TexteNombre(std::get<double>(contenu_));
        case Genre::Texte:
            return std::get<QString>(contenu_);
        case Genre::Date:
            return TexteDate(std::get<QDateTime>(contenu_));
    }
    return QString();
}

std::optional<double> Valeur::enNombre() const {
    switch (genre()) {
        case Genre::Nul:
            // Null counts as 0, so an empty field adds nothing to a sum.
            return 0.0;
        case Genre::Booleen:
            // True counts as -1.
            return std::get<bool>(contenu_) ? -1.0 : 0.0;
        case Genre::Entier:
            return static_cast<double>(std::get<qlonglong>(contenu_));
        case Genre::Reel:
            return std::get<double>(contenu_);
        case Genre::Texte: {
            QString t = std::get<QString>(contenu_).trimmed();
            if (t.isEmpty()) {
                // A blank text is no number, unlike Null, which is 0.
                return std::nullopt;
            }
            t.replace(QLatin1Char(','), QLatin1Char('.'));
            t.remove(QChar(0x00A0));  // thousands separator of formatted amounts
            bool ok = false;
            const double d = t.toDouble(&ok);
            if (ok) {
                return d;
            }
            return std::nullopt;
        }
        case Genre::Date:
            return std::nullopt;
    }
    return std::nullopt;
}

bool Valeur::enCondition() const {
    switch (genre()) {
        case Genre::Nul:
        case Genre::Date:
            return false;
        case Genre::Booleen:
            return std::get<bool>(contenu_);
        case Genre::Entier:
            return std::get<qlonglong>(contenu_) != 0;
        case Genre::Reel:
            return std::get<double>(contenu_) != 0.0;
        case Genre::Texte: {
            const QString t = std::get<QString>(contenu_).trimmed();
            // The words are matched after trimming and ignoring case; "-1" and other number texts
            // fall through to enNombre below.
            for (const char* vrai : {"vrai", "true", "oui"}) {
                if (t.compare(QLatin1String(vrai), Qt::CaseInsensitive) == 0) {
                    return true;
                }
            }
            const std::optional<double> n = enNombre();
            // A text that is neither a keyword nor a number, "non" for example, is false.
            return n && *n != 0.0;
        }
    }
    return false;
}

std::optional<QDateTime> Valeur::enDate() const {
    if (genre() == Genre::Date) {
        return std::get<QDateTime>(contenu_);
    }
    if (genre() == Genre::Texte) {
        const QString t = std::get<QString>(contenu_).trimmed();
        // The date-only format fails on a text carrying a time, which then matches the second
        // format.
        for (const char* format : {"dd/MM/yyyy", "dd/MM/yyyy hh:mm:ss"}) {
            const QDateTime d = QDateTime::fromString(t, QLatin1String(format));
            if (d.isValid()) {
                return d;
            }
        }
    }
    return std::nullopt;
}

}  // namespace vinorium::reports
