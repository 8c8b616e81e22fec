#include "KeychainTokenStore.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QStringDecoder>
#include <QVariant>
#include <memory>
#include <qt6keychain/keychain.h>

namespace {

struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};

template <typename JobType> std::unique_ptr<JobType, DeleteLater> makeJob() {
    auto job =
        std::unique_ptr<JobType, DeleteLater>(new JobType(KeychainTokenStore::serviceName()));
    // The job's lifetime is ours: its result is read after it has finished. There is no
    // plain-file fallback: without a keychain the token is simply not kept.
    job->setAutoDelete(false);
    job->setKey(QString::fromLatin1(KeychainTokenStore::accountName));
    return job;
}

// Runs the job and resumes once it has finished.
QCoro::Task<> run(QKeychain::Job* job) {
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await std::move(finished);
}

std::optional<QString> tokenFrom(const QKeychain::ReadPasswordJob& job) {
    if (job.error() != QKeychain::NoError)
        return std::nullopt;
    const QByteArray bytes = job.binaryData();
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString token = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return token;
}

} // namespace

QString KeychainTokenStore::serviceName() {
    QString applicationId;
    // QGuiApplication::desktopFileName, read by name so this layer does not need Qt GUI.
    if (const auto* app = QCoreApplication::instance())
        applicationId = app->property("desktopFileName").toString();
    if (applicationId.isEmpty())
        applicationId = QString::fromLatin1(fallbackApplicationId);
    return applicationId + QStringLiteral(".session");
}

std::optional<QString> KeychainTokenStore::readNow() {
    return QCoro::waitFor(read());
}

QCoro::Task<std::optional<QString>> KeychainTokenStore::read() {
    auto job = makeJob<QKeychain::ReadPasswordJob>();
    co_await run(job.get());
    co_return tokenFrom(*job);
}

QCoro::Task<bool> KeychainTokenStore::write(QString token) {
    if (token.isEmpty()) {
        auto job = makeJob<QKeychain::DeletePasswordJob>();
        co_await run(job.get());
        co_return job->error() == QKeychain::NoError || job->error() == QKeychain::EntryNotFound;
    }
    if (co_await read() == token)
        co_return true;
    // The Secret Service replaces an existing item or creates it.
    auto job = makeJob<QKeychain::WritePasswordJob>();
    job->setTextData(token);
    co_await run(job.get());
    co_return job->error() == QKeychain::NoError;
}
