/*
 * Builds the graph window's catalogues of operations, measures and axes, works out what each list
 * offers from the choices above it, writes the title, and turns a definition into one Jet
 * statement. Construit fills a CataloguesGraphe once. The lookup methods then find rows by the
 * labels the lists show, always taking the first row with that label. The Offerts methods narrow
 * the lists in turn (operation, then measure, then first axis), and Reselectionne keeps an earlier
 * choice while it is still offered. ConstruitRequeteGraphe looks up each chosen label and
 * assembles a TRANSFORM…PIVOT cross-tab, a plain GROUP BY, or a refusal.
 */
#include "graphes/requetegraphe.h"

namespace vinorium::graphes {

namespace {

// These two measure labels share the expression QuantiteEntreeSortie. AxesXOfferts and
// ConstruitRequeteGraphe tell them apart only by this text, so renaming one changes which sign
// filter and which date axes apply.
const QString kEntrees = QStringLiteral("Bouteilles entrées");
const QString kSorties = QStringLiteral("Bouteilles sorties");

// Linear search by label that returns a pointer into the list. The pointer stays valid only while
// the list is not changed. Duplicate labels resolve to the first element.
template <typename T>
const T* cherche(const QList<T>& liste, const QString& libelle) {
    for (const T& element : liste) {
        if (element.libelle == libelle) {
            return &element;
        }
    }
    return nullptr;
}

// QStringLiteral is needed for "entrées" because it holds a non-ASCII letter; "sorties" is plain
// ASCII and can use QLatin1String. A true result switches the source to RequeteConsommation.
bool mouvements(const QString& mesure) {
    return mesure.contains(QStringLiteral("entrées")) || mesure.contains(QLatin1String("sorties"));
}

}  // namespace

CataloguesGraphe CataloguesGraphe::Construit(const std::function<QString(const QString&)>& libelleChampPerso,
                                             const OptionsClassement& options, int annee) {
    CataloguesGraphe c;
    // TitreGraphe drops the first three characters of these labels (the article "le " or "la "),
    // so each label must start with a three-character article.
    c.operations = {{QStringLiteral("Count"), QStringLiteral("le nombre")},
                    {QStringLiteral("Sum"), QStringLiteral("la somme")},
                    {QStringLiteral("Max"), QStringLiteral("le maximum")},
                    {QStringLiteral("Min"), QStringLiteral("le minimum")}};
    const QString nombre = QStringLiteral("le nombre");
    const QString extremes = QStringLiteral("le maximum, le minimum, le nombre");
    // The third field is matched as a substring by MesuresOffertes. For example, "la somme"
    // appears only in Prix's list, so Sum offers Prix alone, while "le nombre" matches every row.
    c.mesures = {{QStringLiteral("QuantiteRestante"), QStringLiteral("Bouteilles en cave"), nombre},
                 {QStringLiteral("QuantiteEntreeSortie"), kSorties, extremes},
                 {QStringLiteral("QuantiteEntreeSortie"), kEntrees, extremes},
                 {QStringLiteral("Appellation"), QStringLiteral("Appellation"), nombre},
                 {QStringLiteral("Millesime"), QStringLiteral("Millesime"), extremes},
                 {QStringLiteral("PrixBouteille*QuantiteRestante"), QStringLiteral("Prix"),
                  QStringLiteral("le maximum, le minimum, la somme")},
                 {QStringLiteral("Region"), QStringLiteral("Region"), nombre},
                 {QStringLiteral("Cptr"), QStringLiteral("Vin"), nombre}};

    // The label defaults to the expression, and the empty sort field makes expressionTri fall back
    // to the expression.
    const auto simple = [](const char* expression, const char* libelle = nullptr) {
        const QString e = QString::fromUtf8(expression);
        return AxeGraphe{e, libelle ? QString::fromUtf8(libelle) : e, QString()};
    };
    QList<AxeGraphe> champsPerso;
    // The five custom-field axes appear in both axis catalogues, labelled by the callback given
    // ChampPerso1 to ChampPerso5.
    for (int i = 1; i <= 5; ++i) {
        const QString champ = QStringLiteral("ChampPerso%1").arg(i);
        champsPerso.append({champ, libelleChampPerso(champ), QString()});
    }
    // The display expression is paired with a separate sort expression, and the statement groups
    // and orders by that sort expression, so brackets and ageing steps follow its order rather
    // than the order of their text.
    const AxeGraphe tranche{DonneExpressionTranchePrix(RoleExpression::sEcran, options),
                            QStringLiteral("Tranche de prix"),
                            DonneExpressionTranchePrix(RoleExpression::nTri, options)};
    const AxeGraphe vieillissement{DonneExpressionVieillissement(RoleExpression::sEcran, options, annee),
                                   QStringLiteral("Vieillissement"),
                                   DonneExpressionVieillissement(RoleExpression::nTri, options, annee)};

    c.axesX = {simple("Appellation"), simple("Conditionnement"),
               simple("Attendre"),    simple("BoireAvant", "Boire avant"),
               simple("Millesime"),   simple("Nom")};
    c.axesX += champsPerso;
    c.axesX += QList<AxeGraphe>{simple("PrixBouteille", "Prix"),
                                simple("Recoltant"),
                                simple("Region"),
                                tranche,
                                simple("Type"),
                                vieillissement};
    // These sort expressions turn a movement date into an approximate day count, so month and
    // quarter names sort by time. For example, March 2007 gives 2007*365+3*30 = 732645 and January
    // 2008 gives 732950, so it sorts later. The month-only axis uses month*30, which orders
    // January to December across all years.
    const QString annees = QStringLiteral("Val(Format(DateEntreeSortie, 'yyyy'))");
    c.axesX += QList<AxeGraphe>{
        {QStringLiteral("Format(DateEntreeSortie, 'yyyy')"), QStringLiteral("Année"), annees, true},
        {QStringLiteral("Format(DateEntreeSortie, 'mmm')"), QStringLiteral("Mois"),
         QStringLiteral("val(Format(DateEntreeSortie, 'mm')) * 30"), true},
        {QStringLiteral("Format(DateEntreeSortie, 'mmm yyyy')"), QStringLiteral("Mois et année"),
         annees + QStringLiteral(" * 365 + val(Format(DateEntreeSortie, 'mm')) * 30"), true},
        {QStringLiteral("iif(format(DateEntreeSortie, 'q')='1', format(DateEntreeSortie, 'q\\er'), "
                        "format(DateEntreeSortie, 'qè\\m\\e'))  & ' ' & format(DateEntreeSortie, 'yyyy')"),
         QStringLiteral("Trimestre et année"),
         annees + QStringLiteral(" * 365 + val(Format(DateEntreeSortie, 'q')) * 90"), true}};

    // The first row is the none row: its label is a single space, which DefinitionGraphe::avecAxeZ
    // reads as no second axis. This catalogue has no date axes. Price bracket and ageing are
    // copied without their sort expressions because the pivot uses only the expression.
    c.axesZ = {{kAucunAxe, kAucunAxe, QString()},
               simple("Appellation"),
               simple("Conditionnement"),
               simple("BoireAvant", "Boire avant"),
               simple("Attendre"),
               simple("Millesime"),
               simple("Nom")};
    c.axesZ += champsPerso;
    c.axesZ += QList<AxeGraphe>{simple("PrixBouteille", "Prix"),
                                simple("Recoltant"),
                                simple("Region"),
                                {tranche.expression, tranche.libelle, QString()},
                                simple("Type"),
                                {vieillissement.expression, vieillissement.libelle, QString()}};
    return c;
}

// Each lookup returns nullptr for a label that its catalogue does not hold; ConstruitRequeteGraphe
// reports that case as Incomplete.
const OperationGraphe* CataloguesGraphe::operation(const QString& libelle) const {
    return cherche(operations, libelle);
}
const MesureGraphe* CataloguesGraphe::mesure(const QString& libelle) const {
    return cherche(mesures, libelle);
}
const AxeGraphe* CataloguesGraphe::axeX(const QString& libelle) const {
    return cherche(axesX, libelle);
}
const AxeGraphe* CataloguesGraphe::axeZ(const QString& libelle) const {
    return cherche(axesZ, libelle);
}

QStringList CataloguesGraphe::LibellesOperations() const {
    QStringList libelles;
    for (const OperationGraphe& o : operations) {
        libelles << o.libelle;
    }
    return libelles;
}

// An empty operation offers no measures at all.
QStringList CataloguesGraphe::MesuresOffertes(const QString& operation) const {
    QStringList libelles;
    if (operation.isEmpty()) {
        return libelles;
    }
    for (const MesureGraphe& m : mesures) {
        if (m.operations.contains(operation)) {
            libelles << m.libelle;
        }
    }
    return libelles;
}

// The measure's own label is excluded, so "Millesime" hides the axis "Millesime" and "Prix" hides
// the axis "Prix". Date rows are kept only for the entry and exit measures.
QStringList CataloguesGraphe::AxesXOfferts(const QString& mesure) const {
    const bool dates = mesure == kEntrees || mesure == kSorties;
    QStringList libelles;
    for (const AxeGraphe& a : axesX) {
        if ((a.date && !dates) || a.libelle == mesure ||
            (mesure == QLatin1String("Region") && a.libelle == QLatin1String("Appellation"))) {
            continue;
        }
        libelles << a.libelle;
    }
    return libelles;
}

// The none row passes every test here because no measure or first axis has a single space as its
// label.
QStringList CataloguesGraphe::AxesZOfferts(const QString& mesure, const QString& axeX) const {
    QStringList libelles;
    for (const AxeGraphe& a : axesZ) {
        if (a.libelle == mesure || a.libelle == axeX ||
            (a.libelle == QLatin1String("Appellation") && mesure == QLatin1String("Region")) ||
            (a.libelle == QLatin1String("Region") && axeX == QLatin1String("Appellation"))) {
            continue;
        }
        libelles << a.libelle;
    }
    return libelles;
}

// For example, the list {"Type", "Region"} with "Nom" remembered gives "Type".
QString Reselectionne(const QStringList& liste, const QString& retenu) {
    if (liste.contains(retenu)) {
        return retenu;
    }
    return liste.isEmpty() ? QString() : liste.first();
}

// Example: ("le nombre", "Bouteilles sorties", "Mois et année", " ") first gives "nombre de
// Bouteilles sorties par Mois et année", then "Nombre de bouteilles sorties par mois et année". An
// axeZ that is blank adds no "et par".
QString TitreGraphe(const QString& operation, const QString& mesure, const QString& axeX,
                    const QString& axeZ) {
    QString titre = operation.mid(3) + QStringLiteral(" de ") + mesure + QStringLiteral(" par ") + axeX;
    if (!axeZ.trimmed().isEmpty()) {
        titre += QStringLiteral(" et par ") + axeZ;
    }
    // ASCII letters only: accented letters keep their case.
    for (int i = 0; i < titre.size(); ++i) {
        const QChar c = titre.at(i);
        if (c.unicode() < 128 && c.isLetter()) {
            titre[i] = i == 0 ? c.toUpper() : c.toLower();
        }
    }
    return titre;
}

QString MessageRequeteComplexe() {
    return QStringLiteral(
        "La requête est trop complexe. Vous pouvez, soit :\n"
        "- décocher la case 'Sélection en cours' pour générer le graphique sur tous les vins\n"
        "- simplifier la sélection en cours en supprimant les critères sur les entrées/sorties de vins dans "
        "l'écran principal\n"
        "- générer un graphique en 2 dimensions en supprimant le dernier critère de calcul");
}

RequeteGraphe ConstruitRequeteGraphe(const CataloguesGraphe& catalogues, const DefinitionGraphe& definition,
                                     const QString& selectionCourante) {
    const OperationGraphe* operation = catalogues.operation(definition.operation);
    const MesureGraphe* mesure = catalogues.mesure(definition.mesure);
    const AxeGraphe* axeX = catalogues.axeX(definition.axeX);
    const bool avecZ = definition.avecAxeZ();
    const AxeGraphe* axeZ = avecZ ? catalogues.axeZ(definition.axeZ) : nullptr;
    // A second axis is looked up only when avecAxeZ holds, so the none row never makes a
    // definition incomplete.
    if (!operation || !mesure || !axeX || (avecZ && !axeZ)) {
        return {RequeteGraphe::Genre::Incomplete, QString()};
    }
    const QString& x = axeX->expression;
    const QString& sx = axeX->expressionTri();
    const QString& y = mesure->expression;

    // The number of bottles is a sum of quantities.
    QString a = operation->fonction;
    // This covers the three "Bouteilles" measures, so the Count branch below never applies to
    // them; for example, "Bouteilles en cave" becomes Sum(QuantiteRestante).
    if (definition.operation == QLatin1String("le nombre") &&
        mesure->libelle.contains(QLatin1String("Bouteilles"))) {
        a = QStringLiteral("Sum");
    }
    const bool parMouvement = mouvements(mesure->libelle);
    const QString source = parMouvement ? QStringLiteral("RequeteConsommation AS TableSource")
                                        : QStringLiteral("RequeteInitiale AS TableSource");
    // Every clause added to w ends with " AND ", so the NOT ISNULL in fin always completes it.
    // With the selection on, the stock filter is not added; for movements without a selection, w
    // starts empty.
    QString w;
    if (definition.selectionEnCours) {
        w = selectionCourante + QStringLiteral(" AND ");
    } else if (!parMouvement) {
        w = QStringLiteral("(QuantiteRestante > 0) AND ");
    }
    // Counting keeps one wine per combination of axis values and measure value.
    if (a == QLatin1String("Count")) {
        // The sub-query has no WHERE of its own: MAX(Cptr) is taken over the whole source, and the
        // outer conditions then filter those rows.
        w = QStringLiteral("cptr IN (SELECT MAX(Cptr) FROM ") + source + QStringLiteral(" GROUP BY ") + x +
            QStringLiteral(", ") + y + (avecZ ? QStringLiteral(", ") + axeZ->expression : QString()) +
            QStringLiteral(") AND ") + w;
    }
    if (mesure->libelle == kSorties) {
        // Exits are stored negative: counted positively, the largest exit is
        // the lowest stored quantity, and the smallest exit the highest.
        w += QStringLiteral("(QuantiteEntreeSortie < 0) AND ");
        // Example: stored exits of -6 and -2 with "le maximum" give -Min(QuantiteEntreeSortie) =
        // 6. The "-" prefix also turns a Sum of exits positive.
        if (a == QLatin1String("Max")) {
            a = QStringLiteral("Min");
        } else if (a == QLatin1String("Min")) {
            a = QStringLiteral("Max");
        }
        a = QStringLiteral("-") + a;
    } else if (mesure->libelle == kEntrees) {
        w += QStringLiteral("(QuantiteEntreeSortie > 0) AND ");
    }
    // EXISTS is detected case-insensitively, preceded by a space or an opening parenthesis. With a
    // second axis the statement is refused; without one it becomes a plain grouping instead of a
    // cross-tab.
    const QString majuscules = w.toUpper();
    const bool existe =
        majuscules.contains(QLatin1String(" EXISTS ")) || majuscules.contains(QLatin1String("(EXISTS "));
    if (existe && avecZ) {
        return {RequeteGraphe::Genre::Refusee, QString()};
    }
    // Grouping by both x and its sort expression lets sx be selected as XVal and used in ORDER BY.
    // The trailing space lets "PIVOT " follow directly.
    const QString fin = QStringLiteral("FROM ") + source + QStringLiteral(" WHERE ") + w +
                        QStringLiteral("NOT ISNULL(") + x + QStringLiteral(") GROUP BY ") + x +
                        QStringLiteral(", ") + sx + QStringLiteral(" ORDER BY ") + sx + QStringLiteral(" ");
    if (existe) {
        // Columns are x, XVal and the single value column Y.
        return {RequeteGraphe::Genre::Groupement, QStringLiteral("SELECT ") + x + QStringLiteral(", ") + sx +
                                                      QStringLiteral(" AS XVal, ") + a + QStringLiteral("(") +
                                                      y + QStringLiteral(") AS Y ") + fin};
    }
    // PIVOT 1 yields one value column named "1"; a second axis yields one column per distinct
    // value. Example: "le nombre" of "Vin" by "Type" gives w = "cptr IN (SELECT MAX(Cptr) FROM
    // RequeteInitiale AS TableSource GROUP BY Type, Cptr) AND (QuantiteRestante > 0) AND ".
    return {RequeteGraphe::Genre::Croisee,
            QStringLiteral("TRANSFORM ") + a + QStringLiteral("(") + y + QStringLiteral(") AS Y SELECT ") +
                x + QStringLiteral(", ") + sx + QStringLiteral(" AS XVal ") + fin + QStringLiteral("PIVOT ") +
                (avecZ ? axeZ->expression : QStringLiteral("1"))};
}

}  // namespace vinorium::graphes
