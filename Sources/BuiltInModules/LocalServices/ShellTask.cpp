/*
 * Moves a blocking Shell::run onto a pool thread and hands its result back to the awaiting
 * coroutine through a shared QPromise and its QFuture.
 */
#include "BuiltInModules/LocalServices/ShellTask.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <qcoro/qcorofuture.h>

#include <memory>

namespace Shell {

QCoro::Task<Result<Outcome>> runTask(QThreadPool& pool, std::string executable,
                                     std::vector<std::string> arguments, double timeout,
                                     std::optional<Environment> environment) {
    // Shared: the pool's task must be copyable, the promise is not.
    auto promise = std::make_shared<QPromise<Result<Outcome>>>();
    QFuture<Result<Outcome>> future = promise->future();
    promise->start();
    pool.start([promise, executable = std::move(executable), arguments = std::move(arguments), timeout,
                environment = std::move(environment)] {
        // Finishing after adding the result completes the future, which is what resumes the
        // coroutine awaiting it below.
        promise->addResult(run(executable, arguments, timeout, environment));
        promise->finish();
    });
    co_return co_await future;
}

} // namespace Shell
