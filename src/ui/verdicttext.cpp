#include "ui/verdicttext.h"

#include <QCoreApplication>
#include <QLocale>
#include <cstdlib>

#include "search/think.h"

namespace korvel {

QString VerdictText(const TableVerdict& verdict) {
    // The count comes last, after its noun, so that the Russian words stay
    // the same for every number.
    switch (verdict.Verdict) {
        case tables::Verdict::Win:
            return QCoreApplication::translate("TableVerdict", "выигрыш, ходов: %n", nullptr, verdict.Moves());
        case tables::Verdict::Loss:
            if (verdict.Moves() == 0) return QCoreApplication::translate("TableVerdict", "проигрыш");
            return QCoreApplication::translate("TableVerdict", "проигрыш, ходов: %n", nullptr, verdict.Moves());
        case tables::Verdict::Draw: break;
    }
    return QCoreApplication::translate("TableVerdict", "ничья");
}

QString ShortVerdictText(const TableVerdict& verdict) {
    switch (verdict.Verdict) {
        case tables::Verdict::Win:
            // Won already: the score of a game that has just ended.
            if (verdict.Moves() == 0) return QCoreApplication::translate("TableVerdict", "выигр.");
            return QCoreApplication::translate("TableVerdict", "выигр. %1").arg(verdict.Moves());
        case tables::Verdict::Loss:
            if (verdict.Moves() == 0) return QCoreApplication::translate("TableVerdict", "проигр.");
            return QCoreApplication::translate("TableVerdict", "проигр. %1").arg(verdict.Moves());
        case tables::Verdict::Draw: break;
    }
    return QCoreApplication::translate("TableVerdict", "ничья");
}

QString ScoreText(std::int32_t score) {
    if (score >= MateBand) return ShortVerdictText(TableVerdict{tables::Verdict::Win, WinScore - score});
    if (score <= -MateBand) return ShortVerdictText(TableVerdict{tables::Verdict::Loss, WinScore + score});
    const QString men = MenText(std::abs(score) / 100.0);
    if (score == 0) return men;
    QLocale language;
    return (score > 0 ? language.positiveSign() : language.negativeSign()) + men;
}

QString MenText(double men) {
    QLocale language;
    language.setNumberOptions(QLocale::OmitGroupSeparator);
    return language.toString(men, 'f', 2);
}

QString TableProblemsText(const std::vector<std::string>& problems) {
    QString text = QCoreApplication::translate(
        "TableVerdict", "Эти файлы эндшпильных таблиц повреждены; их окончания компьютер играет без таблиц:");
    for (const std::string& problem : problems) text += QStringLiteral("\n") + QString::fromStdString(problem);
    return text;
}

QString TableDamageText(const std::vector<std::string>& reports) {
    QString text = QCoreApplication::translate(
        "TableVerdict", "Повреждены эндшпильные таблицы; их окончания компьютер играет без таблиц:");
    for (std::size_t i = 0; i < reports.size(); ++i)
        text += (i == 0 ? QStringLiteral(" ") : QStringLiteral("; ")) + QString::fromStdString(reports[i]);
    return text;
}

}  // namespace korvel
