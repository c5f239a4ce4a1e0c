// The job pool: job records, the workers, groups with their loopers and pipeline stages,
// and the transport of a job's exception to the thread that waits for its group.
#include <Core/Core.h>
#include <Core/Heap/ThreadSlot.h>

#include <stdlib.h>

namespace Qel {

// Free: linked by next alone. Queued: in the pool's queue and, with a group, in its list.
struct CoWork::Job {
	Job             *prev;
	Job             *next;
	Job             *groupPrev;
	Job             *groupNext;
	Function<void()> fn;
	CoWork          *work;
	byte             looper;
};

struct CoWork::Pool {
	static const int RECORDS = 2048;
	static const int SPIN_PASSES = 2000;

	Job               *free = nullptr;
	Job               *jobs = nullptr;
	Job                slots[RECORDS];
	int                waiting = 0;
	OwnerArray<Thread> threads;
	bool               quit = false;
	bool               spinning = false; // an idle worker watches the queue
	Mutex              lock;
	ConditionVariable  waitForJob;

	Pool();

	// Callers hold the pool lock, except for InitThreads, ExitThreads and Work.
	void InitThreads(int n);
	void ExitThreads();
	void Work(int index);
	void PushJob(Function<void()>& fn, CoWork *work, bool looper);
	void DoJob(Job& job);
	void Release(Job& job);
	void ReleaseFunctions();
	int  GetSize() const { int n = threads.GetCount(); return n ? n : CpuCores() + 2; }
};

namespace {

// The pool lock is taken by spinning on TryEnter before sleeping on it. Wine's critical
// section hands itself over to the waiter it wakes, so once the lock is contended every
// acquisition waits for a sleeper to be scheduled, and the whole pool runs at the pace of
// wake-ups (30 times slower for jobs of a microsecond). The spin grows to about fifty
// microseconds, ample for the short work done under the lock, and then the thread sleeps:
// on a busy machine a holder that lost its processor is not spun on for a time slice.
void EnterPoolLock(Mutex& m)
{
	for(int pass = 0; !m.TryEnter(); pass++) {
		if(pass == 16) {
			m.Enter();
			return;
		}
		for(int i = 0; i < (1 << std::min(pass, 8)); i++)
			__builtin_ia32_pause();
	}
}

// Enters the pool lock as EnterPoolLock does, leaves on destruction.
struct PoolLock : NoCopy {
	Mutex& m;
	explicit PoolLock(Mutex& m) : m(m) { EnterPoolLock(m); }
	~PoolLock()                         { m.Leave(); }
};

// Per-thread state lives in thread-block slots: it is read for every job. workerSlot holds
// the worker index + 1 (0 elsewhere); jobSlot the CoWork whose job the thread runs, with
// bit 0 set once that job has taken the pool lock by FinLock.
dword workerSlot;
dword jobSlot;

uintptr_t ReadJobState()             { return (uintptr_t)ReadThreadSlot(jobSlot); }
void      WriteJobState(uintptr_t s) { WriteThreadSlot(jobSlot, (void *)s); }

dword LoadSlot(dword& slot) { return __atomic_load_n(&slot, __ATOMIC_ACQUIRE); }

// The pool sits in storage that is never destroyed: a group destroyed after the pool's
// end at exit (a static CoWork made before the first job) still finds its lock.
alignas(CoWork::Pool) byte poolStorage[sizeof(CoWork::Pool)];
CoWork::Pool *thePool;
LazyMutex     resizeLock; // serialises SetPoolSize and the end of the pool

// Runs fn as a job of work in the calling thread, catching everything it throws: the
// caller may be a worker, whose start routine is a Win32 frame. Answers whether the job
// took the pool lock (FinLock). fn is released before the caller accounts for the job,
// so captured state is gone before Finish can return.
bool RunJob(Function<void()>& fn, CoWork *work, std::exception_ptr& e)
{
	uintptr_t outer = ReadJobState(); // a job may finish another group within itself
	WriteJobState((uintptr_t)work);
	try {
		fn();
	}
	catch(...) {
		e = std::current_exception();
	}
	fn.Clear();
	bool locked = ReadJobState() & 1;
	WriteJobState(outer);
	return locked;
}

void EndPool()
{
	// exit() called inside a job: the workers cannot be awaited from one of them.
	if(CoWork::GetWorkerIndex() >= 0)
		return;
	Mutex::Lock guard(resizeLock);
	thePool->ExitThreads();
	Mutex::Lock poolGuard(thePool->lock);
	thePool->ReleaseFunctions();
}

CoWork::Pool *CreatePool()
{
	__atomic_store_n(&workerSlot, AllocThreadSlot(), __ATOMIC_RELEASE);
	__atomic_store_n(&jobSlot, AllocThreadSlot(), __ATOMIC_RELEASE);
	thePool = new(poolStorage) CoWork::Pool;
	atexit(EndPool);
	return thePool;
}

CoWork::Pool& GetPool()
{
	static CoWork::Pool *pool = CreatePool();
	return *pool;
}

} // namespace

CoWork::Pool::Pool()
{
	for(Job& job : slots) {
		job.next = free;
		free = &job;
	}
	InitThreads(CpuCores() + 2);
}

void CoWork::Pool::InitThreads(int n)
{
	PoolLock guard(lock);
	for(int i = 0; i < n; i++) {
		int index = threads.GetCount();
		// No-shutdown: the exit does not wait for the workers; the pool's end stops them.
		if(!threads.Add().RunNice([this, index] { Work(index); }, true))
			threads.Drop();
	}
}

void CoWork::Pool::ExitThreads()
{
	ASSERT(GetWorkerIndex() < 0);
	EnterPoolLock(lock);
	quit = true;
	waitForJob.Broadcast();
	lock.Leave();
	// Only this thread changes threads while quit is set; the others just count them.
	for(Thread& t : threads)
		t.Wait();
	EnterPoolLock(lock);
	threads.Clear();
	quit = false;
	lock.Leave();
}

void CoWork::Pool::Work(int index)
{
	WriteThreadSlot(workerSlot, (void *)(intptr_t)(index + 1));
	EnterPoolLock(lock);
	bool spun = false;
	for(;;)
		if(jobs) {
			DoJob(*jobs);
			spun = false;
		}
		else if(quit)
			break;
		else if(!spun && !spinning) {
			// One idle worker at a time watches the queue for a moment before it sleeps:
			// waking a sleeper costs far more than a small job (tens of microseconds under
			// load), and a stream of small jobs then needs no wake-ups.
			spinning = true;
			lock.Leave();
			for(int i = 0; i < SPIN_PASSES && !__atomic_load_n(&jobs, __ATOMIC_RELAXED); i++)
				__builtin_ia32_pause();
			EnterPoolLock(lock);
			spinning = false;
			spun = true; // the queue is checked again under the lock before sleeping
		}
		else {
			waiting++;
			waitForJob.Wait(lock);
			waiting--;
			spun = false;
		}
	lock.Leave();
}

void CoWork::Pool::PushJob(Function<void()>& fn, CoWork *work, bool looper)
{
	Job *job = free;
	free = job->next;
	job->prev = nullptr;
	job->next = jobs;
	if(jobs)
		jobs->prev = job;
	jobs = job;
	job->work = work;
	job->looper = looper;
	if(work) {
		job->groupPrev = nullptr;
		job->groupNext = work->jobs;
		if(work->jobs)
			work->jobs->groupPrev = job;
		work->jobs = job;
	}
	if(looper) {
		work->looperFn = std::move(fn);
		work->looperCount = GetSize();
		waitForJob.Broadcast();
	}
	else {
		job->fn = std::move(fn); // a function left by a dropped job is released here
		if(waiting && (!spinning || job->next)) // a watching worker takes a single job
			waitForJob.Signal();
	}
}

// Out of both lists and back to free. The function stays until the record is used again.
void CoWork::Pool::Release(Job& job)
{
	(job.prev ? job.prev->next : jobs) = job.next;
	if(job.next)
		job.next->prev = job.prev;
	if(CoWork *work = job.work) {
		(job.groupPrev ? job.groupPrev->groupNext : work->jobs) = job.groupNext;
		if(job.groupNext)
			job.groupNext->groupPrev = job.groupPrev;
	}
	job.next = free;
	free = &job;
}

void CoWork::Pool::ReleaseFunctions()
{
	for(Job *job = free; job; job = job->next)
		job->fn.Clear();
}

void CoWork::Pool::DoJob(Job& job)
{
	CoWork *work = job.work;
	bool looper = job.looper;
	Function<void()> fn;
	if(looper) {
		fn = work->looperFn; // shared: a later looper of the group replaces looperFn
		if(--work->looperCount <= 0)
			Release(job);
	}
	else {
		fn = std::move(job.fn);
		Release(job);
	}
	lock.Leave();
	std::exception_ptr e;
	if(!RunJob(fn, work, e))
		EnterPoolLock(lock);
	if(!work)
		return; // nobody waits for a job without a group: its exception is dropped
	if(looper)
		work->looperRuns--;
	if(e && !work->exc)
		work->CaptureException(e);
	else if(looper)
		work->DropLooper();
	if(--work->pending == 0)
		work->waitForFinish.Signal();
}

// Pool lock held.
void CoWork::CaptureException(std::exception_ptr& e)
{
	SetCanceled(1);
	CancelJobs();
	exc = std::move(e);
}

// Pool lock held. A dropped looper takes its runs not yet started off pending.
void CoWork::CancelJobs()
{
	while(jobs) {
		Job *job = jobs;
		if(job->looper) {
			pending -= looperCount;
			looperRuns -= looperCount;
			looperCount = 0;
		}
		else
			pending--;
		thePool->Release(*job);
	}
}

// Pool lock held. The first run of a looper to end ends the loop: the runs not yet
// started are dropped. Plain jobs of the group stay queued.
void CoWork::DropLooper()
{
	if(looperCount <= 0)
		return;
	for(Job *job = jobs; job; job = job->groupNext)
		if(job->looper) {
			pending -= looperCount;
			looperRuns -= looperCount;
			looperCount = 0;
			thePool->Release(*job);
			return;
		}
}

CoWork::CoWork() {}

CoWork::~CoWork() noexcept(false)
{
	if(!std::uncaught_exceptions()) {
		Finish();
		return;
	}
	try {
		Finish();
	}
	catch(...) {
	}
}

void CoWork::Do(Function<void()> fn, bool looper)
{
	Pool& pool = GetPool();
	EnterPoolLock(pool.lock);
	if(looper && looperRuns) {
		pool.lock.Leave();
		// The runs of both would share one looper function and one count: Finish would
		// wait for ever, and the end of one loop would drop the other's runs.
		AssertFailed(__FILE__, __LINE__, "a second looper while the group's looper runs");
		abort();
	}
	if(pool.free) {
		pool.PushJob(fn, this, looper);
		pending += looper ? looperCount : 1;
		if(looper)
			looperRuns = looperCount;
		pool.lock.Leave();
		return;
	}
	if(looper)
		looperRuns = 1;
	pool.lock.Leave();
	// Not counted in pending: the job ends before Do returns. A looper runs once here.
	std::exception_ptr e;
	if(!RunJob(fn, this, e))
		EnterPoolLock(pool.lock);
	if(looper)
		looperRuns = 0;
	if(e && !exc)
		CaptureException(e);
	pool.lock.Leave();
}

void CoWork::Loop(Function<void()> fn)
{
	index.exchange(0);
	Do(std::move(fn), true);
	Finish();
}

void CoWork::Finish()
{
	Pool& pool = GetPool();
	EnterPoolLock(pool.lock);
	while(jobs)
		pool.DoJob(*jobs);
	while(pending)
		waitForFinish.Wait(pool.lock);
	bool wasCanceled = canceled;
	SetCanceled(0);
	std::exception_ptr e;
	e.swap(exc);
	pool.lock.Leave();
	if(wasCanceled)
		DropPipeline();
	if(e)
		std::rethrow_exception(e);
}

void CoWork::Cancel()
{
	Pool& pool = GetPool();
	EnterPoolLock(pool.lock);
	SetCanceled(1);
	CancelJobs();
	pool.lock.Leave();
	Finish();
}

void CoWork::Reset()
{
	try {
		Cancel();
	}
	catch(...) {
	}
	Pool& pool = GetPool();
	PoolLock guard(pool.lock);
	pending = looperRuns = 0;
	SetCanceled(0);
}

bool CoWork::IsFinished()
{
	Pool& pool = GetPool();
	PoolLock guard(pool.lock);
	return pending == 0;
}

void CoWork::Pipe(int stage, Function<void()> fn)
{
	ASSERT(stage >= 0);
	bool start;
	{
		Mutex::Lock guard(stepMutex);
		if(steps.GetCount() <= stage) {
			steps.SetCount(stage + 1);
			stepRunning.SetCount(stage + 1, 0);
		}
		steps[stage].AddTail(std::move(fn));
		start = !stepRunning[stage];
		stepRunning[stage] = 1;
	}
	// Scheduled outside stepMutex: a runner that has to run inline must not hold it.
	if(start)
		Do([this, stage] { RunStage(stage); });
}

void CoWork::RunStage(int stage)
{
	for(;;) {
		Function<void()> fn;
		{
			Mutex::Lock guard(stepMutex);
			RingVector<Function<void()>>& queue = steps[stage];
			if(queue.IsEmpty()) {
				stepRunning[stage] = 0;
				return;
			}
			fn = std::move(queue.Head());
			queue.DropHead();
		}
		fn();
	}
}

// After a cancel, once no job of the group runs: stages whose runner was dropped, or
// threw, would otherwise stay marked running with their functions queued for ever.
void CoWork::DropPipeline()
{
	Vector<RingVector<Function<void()>>> dropped; // released after the lock
	Mutex::Lock guard(stepMutex);
	dropped = std::move(steps);
	stepRunning.Clear();
}

bool CoWork::TryScheduleJob(Function<void()>& fn)
{
	Pool& pool = GetPool();
	PoolLock guard(pool.lock);
	if(!pool.free)
		return false;
	pool.PushJob(fn, nullptr, false);
	return true;
}

bool CoWork::TrySchedule(Function<void()> fn)
{
	return TryScheduleJob(fn);
}

void CoWork::Schedule(Function<void()> fn)
{
	while(!TryScheduleJob(fn))
		Sleep(0);
}

bool CoWork::IsCanceled()
{
	if(!LoadSlot(jobSlot))
		return false;
	CoWork *work = (CoWork *)(ReadJobState() & ~(uintptr_t)1);
	return work && __atomic_load_n(&work->canceled, __ATOMIC_RELAXED);
}

int CoWork::GetWorkerIndex()
{
	dword slot = LoadSlot(workerSlot);
	return slot ? (int)(intptr_t)ReadThreadSlot(slot) - 1 : -1;
}

void CoWork::FinLock()
{
	if(!LoadSlot(jobSlot))
		return;
	uintptr_t state = ReadJobState();
	if(state == 0 || (state & 1))
		return;
	EnterPoolLock(GetPool().lock);
	WriteJobState(state | 1);
}

int CoWork::GetPoolSize()
{
	Pool& pool = GetPool();
	PoolLock guard(pool.lock);
	return pool.GetSize();
}

void CoWork::SetPoolSize(int n)
{
	Pool& pool = GetPool();
	Mutex::Lock guard(resizeLock);
	pool.ExitThreads();
	pool.InitThreads(n > 0 ? n : 0);
}

} // namespace Qel
