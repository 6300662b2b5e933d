#pragma once

#include "BuiltInModules/LocalServices/Shell.h"

#include <qcoro/qcorotask.h>

#include <optional>
#include <string>
#include <vector>

class QThreadPool;

namespace Shell {

// `Shell::run` on a thread of `pool`; the coroutine resumes on the calling
// thread, which needs an event loop. Abandoning the coroutine does not stop
// the child: a run ends when the child exits or its time-out stops it.
QCoro::Task<Result<Outcome>> runTask(QThreadPool& pool, std::string executable,
                                     std::vector<std::string> arguments, double timeout,
                                     std::optional<Environment> environment = std::nullopt);

} // namespace Shell
