// CoWork: groups of jobs on the process-wide pool of worker threads; the thread that
// waits for a group runs the group's queued jobs itself.
#pragma once

#include <exception>

namespace Qel {

class CoWork : NoCopy {
public:
	CoWork();
	// Waits for the group. A captured exception is rethrown unless the destructor runs
	// during unwinding, when it is dropped.
	~CoWork() noexcept(false);

	// Queues fn as a job of the group; a looper is run by every worker at once. A group has
	// one looper at a time: a second one while runs of the first are queued or running is
	// an assertion failure. With every job record in use the job runs at once in the
	// calling thread, still as a job of the group.
	void Do(Function<void()> fn, bool looper = false);
	// Runs fn as a looper and waits; the runs take their items with Next.
	void Loop(Function<void()> fn);
	int  Next() { return index.fetch_add(1); }

	// Runs the group's queued jobs in the calling thread, waits for the running ones and
	// rethrows the first exception a job threw; the group is clean again afterwards.
	void Finish();
	// Drops the queued jobs, then finishes as Finish does.
	void Cancel();
	// Cancel that swallows the exception.
	void Reset();
	bool IsFinished();

	// Appends fn to the queue of the stage: one stage runs its functions one after
	// another in the order given, different stages run in parallel.
	void Pipe(int stage, Function<void()> fn);

	// A job without a group, never waited for; false when no job record is free.
	static bool TrySchedule(Function<void()> fn);
	static void Schedule(Function<void()> fn);

	// Inside a job: whether its group is canceled. False elsewhere.
	static bool IsCanceled();
	// 0..GetPoolSize() - 1 on the pool's workers, -1 elsewhere.
	static int  GetWorkerIndex();
	// Inside a job of a group: holds the pool lock for the rest of the job, so that the
	// pool does not take it again when the job ends. Nothing elsewhere.
	static void FinLock();

	static int  GetPoolSize();
	static void SetPoolSize(int n); // stops the workers and starts n new ones

	struct Job;
	struct Pool;

private:
	ConditionVariable waitForFinish;
	Job              *jobs = nullptr;   // queued records of the group
	int               pending = 0;      // runs scheduled and not yet ended
	byte              canceled = 0;
	std::exception_ptr exc;
	Function<void()>  looperFn;
	int               looperCount = 0;  // looper runs still to start
	int               looperRuns = 0;   // looper runs queued or running
	std::atomic<int>  index{0};
	Mutex             stepMutex;
	Vector<RingVector<Function<void()>>> steps;
	Vector<byte>      stepRunning;

	// canceled is written under the pool lock and read by IsCanceled without it.
	void SetCanceled(byte b) { __atomic_store_n(&canceled, b, __ATOMIC_RELAXED); }
	void CancelJobs();
	void DropLooper();
	void CaptureException(std::exception_ptr& e);
	void RunStage(int stage);
	void DropPipeline();
	static bool TryScheduleJob(Function<void()>& fn);
};

// fn once for each index 0 .. n - 1 on the pool's workers and the calling thread, which
// take the indices from a shared counter; returns when all are done. The order is not fixed.
template <class F>
void CoFor(int n, F fn)
{
	CoWork co;
	co.Loop([&] {
		for(int i = co.Next(); i < n; i = co.Next())
			fn(i);
	});
}

} // namespace Qel
