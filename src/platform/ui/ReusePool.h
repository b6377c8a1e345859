#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <vector>

namespace platform {

// Cells that scrolled out of sight wait here, by reuse identifier, until a row coming into sight asks for
// one. Cells stay children of their list while they wait, hidden; the pool only keeps track of them.
template <class Cell>
class ReusePool {
public:
    using Factory = std::function<Cell *()>;

    void registerFactory(const QString &identifier, Factory make) {
        factories_.insert(identifier, std::move(make));
    }

    // A waiting cell, already reset by prepareForReuse(), or nullptr when none waits.
    Cell *dequeue(const QString &identifier) {
        auto it = waiting_.find(identifier);
        while (it != waiting_.end() && !it->empty()) {
            QPointer<Cell> cell = it->back();
            it->pop_back();
            if (!cell) continue;
            cell->prepareForReuse();
            return cell;
        }
        return nullptr;
    }

    // A waiting cell, or a new one from the registered factory; nullptr (and a warning: the screen
    // forgot to register the identifier) when neither is possible.
    Cell *dequeueOrMake(const QString &identifier) {
        if (Cell *cell = dequeue(identifier)) return cell;
        auto make = factories_.find(identifier);
        if (make != factories_.end()) return (*make)();
        qWarning("no cell registered for identifier %s", qUtf8Printable(identifier));
        return nullptr;
    }

    void enqueue(Cell *cell) { waiting_[cell->reuseIdentifier()].push_back(cell); }

    int waitingCount() const {
        int count = 0;
        for (const auto &queue : waiting_)
            for (const auto &cell : queue) count += cell ? 1 : 0;
        return count;
    }

private:
    QHash<QString, Factory> factories_;
    QHash<QString, std::vector<QPointer<Cell>>> waiting_;
};

}  // namespace platform
