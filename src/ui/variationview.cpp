#include "ui/variationview.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "game/movelist.h"

namespace korvel {

namespace {

// The branch's moves stand apart from the game's in colour.
const QColor BranchColour(30, 80, 160);

}  // namespace

VariationView::VariationView(QWidget* parent) : QWidget(parent) {
    setObjectName("Variation");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 0, 0, 0);
    caption_ = new QLabel(this);
    caption_->setObjectName("VariationCaption");
    caption_->setWordWrap(true);
    moves_ = new QListWidget(this);
    moves_->setObjectName("VariationMoves");
    moves_->setMaximumHeight(7 * moves_->fontMetrics().lineSpacing());
    back_ = new QPushButton(this);
    back_->setObjectName("BackToGame");
    // Escape is the Stop command's, which leaves the variation when there
    // is no search to stop.
    column->addWidget(caption_);
    column->addWidget(moves_);
    column->addWidget(back_);
    connect(moves_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_ && row >= 0) emit StepChosen(row + 1);
    });
    connect(back_, &QPushButton::clicked, this, &VariationView::BackClicked);
    Retranslate();
    hide();
}

void VariationView::Show(const ShownVariation* variation, const QString& replaced, bool blackFirst) {
    if (variation == nullptr) {
        hide();
        return;
    }
    updating_ = true;
    const bool same =
        isVisible() && replaced == replaced_ && moves_->count() == static_cast<int>(variation->Line.Moves.size());
    better_ = variation->Line.Better;
    whole_ = variation->Line.Whole;
    replaced_ = replaced;
    if (!same) {
        moves_->clear();
        std::int32_t ply = variation->Ply - 1 + (blackFirst ? 1 : 0);
        for (std::size_t i = 0; i < variation->Line.Moves.size(); ++i, ++ply) {
            const QString number = QString::number(ply / 2 + 1);
            const QString move = QString::fromStdString(ScreenMoveText(variation->Line.Moves[i]));
            const QString text = ply % 2 == 0 ? number + ". " + move : number + "... " + move;
            auto* item = new QListWidgetItem(text, moves_);
            item->setForeground(BranchColour);
        }
    }
    moves_->setCurrentRow(variation->Step - 1);
    if (variation->Step == 0) moves_->clearSelection();
    updating_ = false;
    Retranslate();
    show();
}

int VariationView::Moves() const { return moves_->count(); }

QString VariationView::MoveText(int step) const {
    const QListWidgetItem* item = moves_->item(step - 1);
    return item != nullptr ? item->text() : QString();
}

QString VariationView::Caption() const { return caption_->text(); }

void VariationView::Retranslate() {
    QString caption =
        better_ ? tr("Лучше, по анализу, вместо %1:").arg(replaced_) : tr("Вариант вместо %1:").arg(replaced_);
    if (!whole_) caption += QLatin1Char(' ') + tr("(дальше ход недопустим)");
    caption_->setText(caption);
    back_->setText(tr("К партии (Esc)"));
}

void VariationView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) Retranslate();
    QWidget::changeEvent(event);
}

}  // namespace korvel
