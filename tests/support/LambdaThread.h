// A cooperative thread whose body is a function, for tests of the thread package.
#pragma once

#include "LThread.h"

#include <functional>
#include <utility>

class LambdaThread : public LThread {
public:
    explicit LambdaThread(std::function<void()> body, bool* destroyed = nullptr,
                          EThreadOption options = threadOption_Suspended, void* outResult = nil, void* result = nil)
        : LThread(false, thread_DefaultStack, options, outResult),
          mBody(std::move(body)),
          mDestroyed(destroyed),
          mResult(result)
    {
    }
    ~LambdaThread() override
    {
        if (mDestroyed != nullptr) {
            *mDestroyed = true;
        }
    }

protected:
    void* Run() override
    {
        mBody();
        return mResult;
    }

private:
    std::function<void()> mBody;
    bool* mDestroyed;
    void* mResult;
};

// Starts a suspended thread running body.
inline LambdaThread* StartThread(std::function<void()> body, bool* destroyed = nullptr)
{
    auto* thread = new LambdaThread(std::move(body), destroyed);
    thread->Resume();
    return thread;
}
