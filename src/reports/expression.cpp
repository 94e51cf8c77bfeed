// Expressions of the report's cells: the parser (recursive descent into a
// flat tree), the binding of field names, the evaluation and the totals.

#include "reports/expression.h"

#include <cmath>
#include <optional>

namespace vinorium::reports {

namespace {

// Node kinds of the flat tree. A default node is a Constante holding a null value, which is also
// what an empty expression compiles to.
enum class Noeud {
    Constante,
    Champ,
    Page,
    Date,
    Heure,
    Oppose,
    Non,
    Plus,
    Moins,
    Fois,
    Divise,
    Egal,
    Different,
    Inferieur,
    Superieur,
    InferieurEgal,
    SuperieurEgal,
    Et,
    Ou,
    Si,
    Somme,
    Compte,
    Minimum,
    Maximum,
};

// One node of the tree. a, b and c are indices into the same node vector, or -1 where there is no
// child: unary nodes and totals use a, binary operators use a and b, and only Si uses c.
struct N {
    Noeud genre = Noeud::Constante;
    int a = -1;
    int b = -1;
    int c = -1;
    Valeur constante{};
    // Set by Champ nodes only; the parser takes it from a bare name, from brackets, or from the
    // part after the dot.
    QString nom{};      // field name
    QString prefixe{};  // data-set prefix as written, may be empty
    // Left at -1 until Expression::lie finds the column; evaluation then gives null for this
    // field.
    int colonne = -1;   // bound column
    // Index into Arbre::totaux, given in parse order to Somme, Compte, Minimum and Maximum nodes.
    int total = -1;     // slot of a total
};

// Running state of one total between remetAZero calls. entier stays true while every summed value
// is a whole number that is not of the real kind. extreme stays empty until a non-null value is
// seen.
struct Total {
    double somme = 0;
    qlonglong compte = 0;
    bool entier = true;
    std::optional<Valeur> extreme{};
};

// Comparison of two values as the cells compare them: as numbers when one
// side is a number (or yes/no) and the other reads as one, as dates between
// dates, else as texts. Null is 0 beside a number and "" beside a text.
int compare(const Valeur& x, const Valeur& y) {
    // The number branch is taken only when both sides convert through enNombre; otherwise it falls
    // through to the date test, then to a case-sensitive text order, so "B" sorts before "a".
    if (x.estNumerique() || y.estNumerique() || (x.estNul() && y.estNul())) {
        const std::optional<double> nx = x.enNombre();
        const std::optional<double> ny = y.enNombre();
        if (nx && ny) {
            return *nx < *ny ? -1 : (*nx > *ny ? 1 : 0);
        }
    }
    const std::optional<QDateTime> dx = x.enDate();
    const std::optional<QDateTime> dy = y.enDate();
    if (dx && dy) {
        return *dx < *dy ? -1 : (*dx > *dy ? 1 : 0);
    }
    const int c = QString::compare(x.enTexte(), y.enTexte(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Only null, yes/no and integers count as integers, null as 0. Reals and texts give nothing and
// send arithmetique to the double path; enNombre is dereferenced here because arithmetique has
// already checked that it converts.
std::optional<qlonglong> entierDe(const Valeur& v) {
    switch (v.genre()) {
        case Valeur::Genre::Nul:
            return 0;
        case Valeur::Genre::Booleen:
        case Valeur::Genre::Entier:
            return static_cast<qlonglong>(*v.enNombre());
        default:
            return std::nullopt;
    }
}

// Arithmetic on two values read as numbers; integers stay integers while
// they can. Null when a side does not read as a number.
Valeur arithmetique(Noeud op, const Valeur& x, const Valeur& y) {
    // Null and null gives null rather than 0, so an empty field added to an empty field stays
    // empty.
    if (x.estNul() && y.estNul()) {
        return {};
    }
    const std::optional<double> nx = x.enNombre();
    const std::optional<double> ny = y.enNombre();
    if (!nx || !ny) {
        return {};
    }
    const std::optional<qlonglong> ix = entierDe(x);
    const std::optional<qlonglong> iy = entierDe(y);
    // Division never takes the integer path: 7 / 2 gives the real 3.5, and 6 / 2 gives the real 3.
    if (ix && iy && op != Noeud::Divise) {
        qlonglong r = 0;
        bool deborde = false;
        switch (op) {
            case Noeud::Plus:
                // The overflow builtins catch what plain qlonglong arithmetic would wrap. For
                // example, 9223372036854775807 + 1 reports overflow and falls through to the real
                // sum.
                deborde = __builtin_add_overflow(*ix, *iy, &r);
                break;
            case Noeud::Moins:
                deborde = __builtin_sub_overflow(*ix, *iy, &r);
                break;
            // Fois is the only operator left here, because Divise was excluded above.
            default:
                deborde = __builtin_mul_overflow(*ix, *iy, &r);
                break;
        }
        if (!deborde) {
            return Valeur::entier(r);
        }
    }
    switch (op) {
        case Noeud::Plus:
            return Valeur::reel(*nx + *ny);
        case Noeud::Moins:
            return Valeur::reel(*nx - *ny);
        case Noeud::Fois:
            return Valeur::reel(*nx * *ny);
        default:
            // A division by zero yields null instead of an infinity.
            if (*ny == 0.0) {
                return {};
            }
            return Valeur::reel(*nx / *ny);
    }
}

// Names begin with a letter or underscore and may then hold digits, so "a1" is one name and "1a"
// is the number 1 followed by the name a.
bool estDebutNom(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}
bool estDansNom(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

}  // namespace

// Compiled form shared by the public methods. Children are pushed before their parents, so each
// child index is smaller than its parent's. racine is -1 after a failed compile, and page records
// whether any node reads the page number.
struct Expression::Arbre {
    QString texte;
    QString erreur;
    std::vector<N> noeuds;
    int racine = -1;
    bool page = false;
    std::vector<Total> totaux;

    Valeur evalue(int i, const ContexteExpression& ctx) const;
    void accumule(int i, const ContexteExpression& ctx);
};

// ---------------------------------------------------------------- parsing

namespace {

// Recursive-descent parser with one token of lookahead in jeton_. It appends nodes to the caller's
// vector and numbers total slots through the caller's counter. It keeps only the first error, and
// once an error is set the descent stops building nodes.
class Analyseur {
  public:
    Analyseur(const QString& texte, std::vector<N>& noeuds, int& totaux)
        : s_(texte), noeuds_(noeuds), totaux_(totaux) {}

    // Empty or blank text compiles to a single null constant rather than an error. Tokens left
    // over after a full expression are reported, so "a b" fails on « b ».
    int analyse(QString& erreur) {
        avance();
        int r = -1;
        if (jeton_.genre == Jeton::Fin) {
            N n;
            n.genre = Noeud::Constante;
            r = ajoute(n);
        } else {
            r = ou();
            if (erreur_.isEmpty() && jeton_.genre != Jeton::Fin) {
                echec(QStringLiteral("« %1 » inattendu").arg(jeton_.texte));
            }
        }
        erreur = erreur_;
        return erreur_.isEmpty() ? r : -1;
    }

  private:
    struct Jeton {
        enum Genre { Fin, Nombre, Texte, Nom, NomCrochets, Symbole, Erreur } genre = Fin;
        QString texte{};
        int position = 0;
    };

    // Only the first message is kept, because later ones are usually consequences of it.
    void echec(const QString& message) {
        if (erreur_.isEmpty()) {
            erreur_ = message;
        }
    }

    // Reads the next token into jeton_, skipping white space first. Each error path also leaves
    // pos_ at the end of the text, so following calls produce Fin.
    void avance() {
        while (pos_ < s_.size() && s_[pos_].isSpace()) {
            ++pos_;
        }
        jeton_ = Jeton{};
        jeton_.position = pos_;
        if (pos_ >= s_.size()) {
            return;
        }
        const QChar c = s_[pos_];
        if (c == QLatin1Char('\'')) {
            QString t;
            ++pos_;
            for (;;) {
                if (pos_ >= s_.size()) {
                    echec(QStringLiteral("texte sans apostrophe de fin"));
                    jeton_.genre = Jeton::Erreur;
                    return;
                }
                // A doubled apostrophe stands for one apostrophe inside the text: 'l''an' gives
                // l'an.
                if (s_[pos_] == QLatin1Char('\'')) {
                    if (pos_ + 1 < s_.size() && s_[pos_ + 1] == QLatin1Char('\'')) {
                        t += QLatin1Char('\'');
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                t += s_[pos_++];
            }
            jeton_.genre = Jeton::Texte;
            jeton_.texte = t;
            return;
        }
        if (c == QLatin1Char('[')) {
            // Bracketed names run to the first ']', so they may hold spaces or operators, as in
            // [Prix unitaire], but cannot hold ']'.
            const qsizetype fin = s_.indexOf(QLatin1Char(']'), pos_);
            if (fin < 0) {
                echec(QStringLiteral("nom sans crochet de fin"));
                jeton_.genre = Jeton::Erreur;
                pos_ = s_.size();
                return;
            }
            jeton_.genre = Jeton::NomCrochets;
            jeton_.texte = s_.mid(pos_ + 1, fin - pos_ - 1);
            pos_ = fin + 1;
            return;
        }
        // Digits and dots are taken greedily, so "1.2.3" becomes a single token that primaire then
        // rejects as badly written. ".5" is accepted as a number.
        if (c.isDigit() || (c == QLatin1Char('.') && pos_ + 1 < s_.size() && s_[pos_ + 1].isDigit())) {
            const qsizetype debut = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == QLatin1Char('.'))) {
                ++pos_;
            }
            jeton_.genre = Jeton::Nombre;
            jeton_.texte = s_.mid(debut, pos_ - debut);
            return;
        }
        if (estDebutNom(c)) {
            const qsizetype debut = pos_;
            while (pos_ < s_.size() && estDansNom(s_[pos_])) {
                ++pos_;
            }
            jeton_.genre = Jeton::Nom;
            jeton_.texte = s_.mid(debut, pos_ - debut);
            return;
        }
        // The two-character operators are tried before the single characters, so "<=" is not split
        // into "<" and "=".
        for (const char* double_ : {"<>", "<=", ">="}) {
            if (s_.mid(pos_, 2) == QLatin1String(double_)) {
                jeton_.genre = Jeton::Symbole;
                jeton_.texte = QLatin1String(double_);
                pos_ += 2;
                return;
            }
        }
        if (QStringLiteral("+-*/=<>(),.").contains(c)) {
            jeton_.genre = Jeton::Symbole;
            jeton_.texte = c;
            ++pos_;
            return;
        }
        echec(QStringLiteral("caractère « %1 » inattendu").arg(c));
        jeton_.genre = Jeton::Erreur;
        pos_ = s_.size();
    }

    bool symbole(const char* s) const {
        return jeton_.genre == Jeton::Symbole && jeton_.texte == QLatin1String(s);
    }
    // Keywords match whatever their case, so "and" and "And" both join conditions.
    bool motCle(const char* s) const {
        return jeton_.genre == Jeton::Nom && jeton_.texte.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
    }
    // On a mismatch the token is not consumed; the recorded error stops the descent.
    void attend(const char* s) {
        if (!symbole(s)) {
            echec(jeton_.genre == Jeton::Fin
                      ? QStringLiteral("« %1 » attendu en fin d'expression").arg(QLatin1String(s))
                      : QStringLiteral("« %1 » attendu avant « %2 »").arg(QLatin1String(s), jeton_.texte));
            return;
        }
        avance();
    }

    int ajoute(N n) {
        noeuds_.push_back(std::move(n));
        return static_cast<int>(noeuds_.size()) - 1;
    }
    int binaire(Noeud g, int a, int b) {
        N n;
        n.genre = g;
        n.a = a;
        n.b = b;
        return ajoute(n);
    }

    // Precedence rises from OR through AND, NOT, comparison, + and -, * and /, and unary signs to
    // primaries. OR and AND loop, so they group from the left.
    int ou() {
        int a = et();
        while (erreur_.isEmpty() && motCle("OR")) {
            avance();
            a = binaire(Noeud::Ou, a, et());
        }
        return a;
    }
    int et() {
        int a = non();
        while (erreur_.isEmpty() && motCle("AND")) {
            avance();
            a = binaire(Noeud::Et, a, non());
        }
        return a;
    }
    // NOT binds looser than comparison, so "NOT a = b" is NOT (a = b); it may repeat, as in NOT
    // NOT x.
    int non() {
        if (motCle("NOT")) {
            avance();
            N n;
            n.genre = Noeud::Non;
            n.a = non();
            return ajoute(n);
        }
        return comparaison();
    }
    // At most one comparison per level: in "a = b = c" the second "=" is left over and analyse
    // reports it. Parentheses allow chaining.
    int comparaison() {
        const int a = additif();
        static const std::pair<const char*, Noeud> ops[] = {
            {"=", Noeud::Egal},      {"<>", Noeud::Different},     {"<", Noeud::Inferieur},
            {">", Noeud::Superieur}, {"<=", Noeud::InferieurEgal}, {">=", Noeud::SuperieurEgal}};
        for (const auto& [s, g] : ops) {
            if (symbole(s)) {
                avance();
                return binaire(g, a, additif());
            }
        }
        return a;
    }
    // For example, "1 + 2 * 3" appends the constants 1, 2 and 3 as nodes 0 to 2, then Fois(1,2) as
    // node 3 and Plus(0,3) as node 4, the root.
    int additif() {
        int a = multiplicatif();
        while (erreur_.isEmpty() && (symbole("+") || symbole("-"))) {
            const Noeud g = symbole("+") ? Noeud::Plus : Noeud::Moins;
            avance();
            a = binaire(g, a, multiplicatif());
        }
        return a;
    }
    int multiplicatif() {
        int a = unaire();
        while (erreur_.isEmpty() && (symbole("*") || symbole("/"))) {
            const Noeud g = symbole("*") ? Noeud::Fois : Noeud::Divise;
            avance();
            a = binaire(g, a, unaire());
        }
        return a;
    }
    // The sign binds tighter than * and /: "-a * b" is (-a) * b. A leading "+" adds no node.
    int unaire() {
        if (symbole("-")) {
            avance();
            N n;
            n.genre = Noeud::Oppose;
            n.a = unaire();
            return ajoute(n);
        }
        if (symbole("+")) {
            avance();
            return unaire();
        }
        return primaire();
    }

    // Arguments between parentheses, the "(" being current.
    std::vector<int> arguments() {
        std::vector<int> args;
        attend("(");
        if (symbole(")")) {
            avance();
            return args;
        }
        for (;;) {
            if (!erreur_.isEmpty()) {
                return args;
            }
            if (symbole("*")) {  // COUNT(*)
                avance();
                args.push_back(-1);
            } else {
                args.push_back(ou());
            }
            if (symbole(",")) {
                avance();
                continue;
            }
            attend(")");
            return args;
        }
    }

    // Called with the function name already consumed and the current token just after it. DATE,
    // TIME, PAGENUMBER and COUNT take an optional empty pair of parentheses, so COUNT, COUNT() and
    // COUNT(*) are the same.
    int fonction(const QString& nom) {
        const QString f = nom.toUpper();
        const bool parentheses = symbole("(");
        N n;
        if (f == QLatin1String("DATE") || f == QLatin1String("TIME") || f == QLatin1String("PAGENUMBER") ||
            f == QLatin1String("COUNT")) {
            if (parentheses) {
                const std::vector<int> args = arguments();
                if (!(args.empty() || (f == QLatin1String("COUNT") && args.size() == 1 && args[0] < 0))) {
                    echec(QStringLiteral("%1 ne prend pas d'argument").arg(f));
                }
            }
            if (f == QLatin1String("DATE")) {
                n.genre = Noeud::Date;
            } else if (f == QLatin1String("TIME")) {
                n.genre = Noeud::Heure;
            } else if (f == QLatin1String("PAGENUMBER")) {
                n.genre = Noeud::Page;
            } else {
                n.genre = Noeud::Compte;
                // COUNT takes a slot even when nested, but the error that follows makes compile
                // discard the whole tree.
                n.total = totaux_++;
                if (dansTotal_) {
                    echec(QStringLiteral("un total ne peut pas contenir un autre total"));
                }
            }
            return ajoute(n);
        }
        if (f == QLatin1String("IF")) {
            const std::vector<int> args = arguments();
            // A negative argument means "*" or a failed sub-expression; IF needs three real
            // conditions or values.
            if (erreur_.isEmpty() && (args.size() != 3 || args[0] < 0 || args[1] < 0 || args[2] < 0)) {
                echec(QStringLiteral("IF attend trois arguments : IF(condition, si vrai, si faux)"));
                return -1;
            }
            if (!erreur_.isEmpty()) {
                return -1;
            }
            n.genre = Noeud::Si;
            n.a = args[0];
            n.b = args[1];
            n.c = args[2];
            return ajoute(n);
        }
        // estFonction lets only these names reach this point, so anything that is not MIN or MAX
        // here is SUM.
        Noeud g = Noeud::Somme;
        if (f == QLatin1String("MIN")) {
            g = Noeud::Minimum;
        } else if (f == QLatin1String("MAX")) {
            g = Noeud::Maximum;
        }
        if (dansTotal_) {
            echec(QStringLiteral("un total ne peut pas contenir un autre total"));
            return -1;
        }
        // The flag is raised while the argument is parsed so that a total inside it, as in
        // SUM(COUNT), is refused. The slot is numbered only after the argument, so inner slots
        // would come first.
        dansTotal_ = true;
        const std::vector<int> args = arguments();
        dansTotal_ = false;
        if (!erreur_.isEmpty()) {
            return -1;
        }
        if (args.size() != 1 || args[0] < 0) {
            echec(QStringLiteral("%1 attend un argument").arg(f));
            return -1;
        }
        n.genre = g;
        n.a = args[0];
        n.total = totaux_++;
        return ajoute(n);
    }

    static bool estFonction(const QString& nom) {
        for (const char* f : {"IF", "DATE", "TIME", "PAGENUMBER", "SUM", "COUNT", "MIN", "MAX"}) {
            if (nom.compare(QLatin1String(f), Qt::CaseInsensitive) == 0) {
                return true;
            }
        }
        return false;
    }

    // Parenthesised groups add no node of their own; they return the inner root.
    int primaire() {
        if (!erreur_.isEmpty()) {
            return -1;
        }
        N n;
        switch (jeton_.genre) {
            case Jeton::Fin:
                echec(QStringLiteral("expression incomplète"));
                return -1;
            case Jeton::Erreur:
                return -1;
            case Jeton::Nombre: {
                const QString t = jeton_.texte;
                avance();
                bool ok = false;
                // A number without a dot that fits in qlonglong becomes an integer. Larger ones
                // such as 99999999999999999999 fail toLongLong and fall through to a real.
                if (!t.contains(QLatin1Char('.'))) {
                    const qlonglong v = t.toLongLong(&ok);
                    if (ok) {
                        n.constante = Valeur::entier(v);
                        return ajoute(n);
                    }
                }
                const double d = t.toDouble(&ok);
                if (!ok) {
                    echec(QStringLiteral("nombre « %1 » mal écrit").arg(t));
                    return -1;
                }
                n.constante = Valeur::reel(d);
                return ajoute(n);
            }
            case Jeton::Texte:
                n.constante = Valeur::texte(jeton_.texte);
                avance();
                return ajoute(n);
            case Jeton::NomCrochets:
                n.genre = Noeud::Champ;
                n.nom = jeton_.texte;
                avance();
                return ajoute(n);
            case Jeton::Symbole:
                if (symbole("(")) {
                    avance();
                    const int a = ou();
                    attend(")");
                    return a;
                }
                echec(QStringLiteral("« %1 » inattendu").arg(jeton_.texte));
                return -1;
            case Jeton::Nom:
                break;
        }
        const QString nom = jeton_.texte;
        avance();
        // "prefix.field" names a field of a given data set; lie checks the prefix later. The field
        // part may be bracketed, as in data.[Prix unitaire].
        if (symbole(".")) {
            avance();
            if (jeton_.genre != Jeton::Nom && jeton_.genre != Jeton::NomCrochets) {
                echec(QStringLiteral("nom de champ attendu après « %1. »").arg(nom));
                return -1;
            }
            n.genre = Noeud::Champ;
            n.prefixe = nom;
            n.nom = jeton_.texte;
            avance();
            return ajoute(n);
        }
        if (nom.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ||
            nom.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) {
            n.constante = Valeur::booleen(nom.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0);
            return ajoute(n);
        }
        if (estFonction(nom)) {
            return fonction(nom);
        }
        // An unknown name directly followed by "(" is refused as a function instead of being read
        // as a field.
        if (symbole("(")) {
            echec(QStringLiteral("fonction « %1 » inconnue").arg(nom));
            return -1;
        }
        n.genre = Noeud::Champ;
        n.nom = nom;
        return ajoute(n);
    }

    // Reference to the caller's text; compile keeps it alive for the whole parse.
    const QString& s_;
    std::vector<N>& noeuds_;
    int& totaux_;
    qsizetype pos_ = 0;
    Jeton jeton_;
    QString erreur_;
    bool dansTotal_ = false;
};

}  // namespace

// ---------------------------------------------------------------- the object

Expression::Expression() : a_(std::make_unique<Arbre>()) {}
Expression::~Expression() = default;
// Copies hold their own tree, including bound columns and running totals, so accumulating into a
// copy leaves the original untouched.
Expression::Expression(const Expression& autre) : a_(std::make_unique<Arbre>(*autre.a_)) {}
Expression& Expression::operator=(const Expression& autre) {
    if (this != &autre) {
        a_ = std::make_unique<Arbre>(*autre.a_);
    }
    return *this;
}
// Moving transfers the tree itself instead of copying it.
Expression::Expression(Expression&& autre) noexcept : a_(std::move(autre.a_)) {}
Expression& Expression::operator=(Expression&& autre) noexcept {
    a_ = std::move(autre.a_);
    return *this;
}

// Parses the text into a fresh tree. On failure the nodes are dropped and the message is prefixed
// with the source text, so evalue returns null and accumule does nothing.
Expression Expression::compile(const QString& texte) {
    Expression e;
    e.a_->texte = texte;
    int totaux = 0;
    Analyseur analyseur(texte, e.a_->noeuds, totaux);
    QString erreur;
    e.a_->racine = analyseur.analyse(erreur);
    if (!erreur.isEmpty()) {
        e.a_->erreur = QStringLiteral("Expression « %1 » : %2").arg(texte, erreur);
        e.a_->noeuds.clear();
        e.a_->racine = -1;
        return e;
    }
    // One zeroed Total per slot counted by the parser.
    e.a_->totaux.resize(static_cast<size_t>(totaux));
    for (const N& n : e.a_->noeuds) {
        if (n.genre == Noeud::Page) {
            e.a_->page = true;
        }
    }
    return e;
}

const QString& Expression::texte() const {
    return a_->texte;
}

// Also turns false after a failed lie, since lie writes into the same message.
bool Expression::valide() const {
    return a_->erreur.isEmpty();
}

const QString& Expression::erreur() const {
    return a_->erreur;
}

// Gives each field node the index of the first column whose name matches, ignoring case: with
// colonnes {"Nom", "Prix"}, [prix] binds to 1. A prefix must equal nomDonnees, ignoring case, or
// be absent. Binding stops at the first failure and leaves the expression invalid.
bool Expression::lie(const QStringList& colonnes, const QString& nomDonnees) {
    if (!valide()) {
        return false;
    }
    for (N& n : a_->noeuds) {
        if (n.genre != Noeud::Champ) {
            continue;
        }
        if (!n.prefixe.isEmpty() && n.prefixe.compare(nomDonnees, Qt::CaseInsensitive) != 0) {
            a_->erreur = QStringLiteral("Expression « %1 » : source de données « %2 » inconnue")
                             .arg(a_->texte, n.prefixe);
            return false;
        }
        n.colonne = -1;
        for (qsizetype i = 0; i < colonnes.size(); ++i) {
            if (colonnes[i].compare(n.nom, Qt::CaseInsensitive) == 0) {
                n.colonne = static_cast<int>(i);
                break;
            }
        }
        if (n.colonne < 0) {
            a_->erreur = QStringLiteral("Expression « %1 » : champ « %2 » inconnu").arg(a_->texte, n.nom);
            return false;
        }
    }
    return true;
}

// Walks the tree recursively from node i. Totals are not recomputed here; they report what
// accumule has gathered since the last reset.
Valeur Expression::Arbre::evalue(int i, const ContexteExpression& ctx) const {
    const N& n = noeuds[static_cast<size_t>(i)];
    switch (n.genre) {
        case Noeud::Constante:
            return n.constante;
        case Noeud::Champ:
            return n.colonne >= 0 ? ctx.champ(n.colonne) : Valeur();
        case Noeud::Page:
            return Valeur::entier(ctx.numeroPage());
        case Noeud::Date:
            // DATE and TIME return formatted texts, not date values.
            return Valeur::texte(ctx.maintenant().date().toString(QStringLiteral("dd/MM/yyyy")));
        case Noeud::Heure:
            return Valeur::texte(ctx.maintenant().time().toString(QStringLiteral("hh:mm:ss")));
        case Noeud::Oppose: {
            const Valeur v = evalue(n.a, ctx);
            // Negation is computed as 0 - v: null stays null, and a value that does not read as a
            // number becomes null.
            return v.estNul() ? v : arithmetique(Noeud::Moins, Valeur::entier(0), v);
        }
        case Noeud::Non:
            return Valeur::booleen(!evalue(n.a, ctx).enCondition());
        case Noeud::Plus: {
            const Valeur x = evalue(n.a, ctx);
            const Valeur y = evalue(n.b, ctx);
            // + adds when both sides are numbers or null and otherwise joins their texts. For
            // example, 'Lot ' + 3 joins the two texts, while null + null stays null.
            const bool nombres = (x.estNumerique() || x.estNul()) && (y.estNumerique() || y.estNul());
            if (nombres) {
                return arithmetique(Noeud::Plus, x, y);
            }
            return Valeur::texte(x.enTexte() + y.enTexte());
        }
        case Noeud::Moins:
        case Noeud::Fois:
        case Noeud::Divise:
            return arithmetique(n.genre, evalue(n.a, ctx), evalue(n.b, ctx));
        case Noeud::Egal:
            return Valeur::booleen(compare(evalue(n.a, ctx), evalue(n.b, ctx)) == 0);
        case Noeud::Different:
            return Valeur::booleen(compare(evalue(n.a, ctx), evalue(n.b, ctx)) != 0);
        case Noeud::Inferieur:
            return Valeur::booleen(compare(evalue(n.a, ctx), evalue(n.b, ctx)) < 0);
        case Noeud::Superieur:
            return Valeur::booleen(compare(evalue(n.a, ctx), evalue(n.b, ctx)) > 0);
        case Noeud::InferieurEgal:
            return Valeur::booleen(compare(evalue(n.a, ctx), evalue(n.b, ctx)) <= 0);
        case Noeud::SuperieurEgal:
            return Valeur::booleen(compare(evalue(n.a, ctx), evalue(n.b, ctx)) >= 0);
        case Noeud::Et:
            // The C++ operators short-circuit, so the right side is not evaluated when the left
            // decides the result.
            return Valeur::booleen(evalue(n.a, ctx).enCondition() && evalue(n.b, ctx).enCondition());
        case Noeud::Ou:
            return Valeur::booleen(evalue(n.a, ctx).enCondition() || evalue(n.b, ctx).enCondition());
        case Noeud::Si:
            // Only the chosen branch is evaluated.
            return evalue(n.a, ctx).enCondition() ? evalue(n.b, ctx) : evalue(n.c, ctx);
        case Noeud::Somme: {
            const Total& t = totaux[static_cast<size_t>(n.total)];
            if (t.entier) {
                // A sum of whole values is returned as an integer by truncating the double; for
                // example, 2 + 3 gives the integer 5.
                return Valeur::entier(static_cast<qlonglong>(t.somme));
            }
            return Valeur::reel(t.somme);
        }
        case Noeud::Compte:
            return Valeur::entier(totaux[static_cast<size_t>(n.total)].compte);
        case Noeud::Minimum:
        case Noeud::Maximum: {
            const Total& t = totaux[static_cast<size_t>(n.total)];
            return t.extreme ? *t.extreme : Valeur();
        }
    }
    return {};
}

// Updates every total reachable from node i for one more line. Totals do not recurse into their
// argument, since the parser forbids nested totals.
void Expression::Arbre::accumule(int i, const ContexteExpression& ctx) {
    const N& n = noeuds[static_cast<size_t>(i)];
    switch (n.genre) {
        case Noeud::Compte:
            ++totaux[static_cast<size_t>(n.total)].compte;
            return;
        case Noeud::Somme: {
            Total& t = totaux[static_cast<size_t>(n.total)];
            const Valeur v = evalue(n.a, ctx);
            if (const std::optional<double> d = v.enNombre()) {
                t.somme += *d;
                // Once any real or fractional value arrives the sum stays real: 2 then 3.5 gives
                // somme 5.5 with entier false.
                if (v.genre() == Valeur::Genre::Reel || *d != std::floor(*d)) {
                    t.entier = false;
                }
            }
            // The count grows even for values that do not read as numbers; those values add
            // nothing to the sum.
            ++t.compte;
            return;
        }
        case Noeud::Minimum:
        case Noeud::Maximum: {
            Total& t = totaux[static_cast<size_t>(n.total)];
            const Valeur v = evalue(n.a, ctx);
            // Nulls are skipped, so MIN over lines that are all empty stays null.
            if (v.estNul()) {
                return;
            }
            const int c = t.extreme ? compare(v, *t.extreme) : 0;
            if (!t.extreme || (n.genre == Noeud::Minimum ? c < 0 : c > 0)) {
                t.extreme = v;
            }
            return;
        }
        default:
            break;
    }
    // Every branch is visited whatever its condition, so in IF(x, SUM(a), SUM(b)) both sums
    // accumulate on each line.
    for (int enfant : {n.a, n.b, n.c}) {
        if (enfant >= 0) {
            accumule(enfant, ctx);
        }
    }
}

// Null for an invalid expression.
Valeur Expression::evalue(const ContexteExpression& contexte) const {
    if (!valide() || a_->racine < 0) {
        return {};
    }
    return a_->evalue(a_->racine, contexte);
}

bool Expression::litNumeroPage() const {
    return a_->page;
}

bool Expression::aDesTotaux() const {
    return !a_->totaux.empty();
}

// Resets every slot to its starting state, for instance before a new group is summed.
void Expression::remetAZero() {
    std::fill(a_->totaux.begin(), a_->totaux.end(), Total{});
}

// Does nothing for an invalid expression or one without totals, so it may be called on every line
// for any cell.
void Expression::accumule(const ContexteExpression& contexte) {
    if (valide() && a_->racine >= 0 && aDesTotaux()) {
        a_->accumule(a_->racine, contexte);
    }
}

}  // namespace vinorium::reports
