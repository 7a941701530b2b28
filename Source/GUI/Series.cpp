#include "Series.h"

#include "GraphPoint.h"

Series::Series()
    : capacity(kInitialCapacity), ptArray(new GraphPoint*[kInitialCapacity]())
{
}

Series::~Series()
{
    delete[] ptArray;
    ptArray = nullptr;
}

void Series::set_pointsCount(SInt32 count)
{
    if (count < 0 || ptArray == nullptr)
        count = 0;
    if (count > capacity)
        count = capacity;
    pointsCount = count;
}

void Series::addPoints(GraphPoint* p)
{
    if (ptArray == nullptr) {
        delete p;
        return;
    }
    if (pointsCount == capacity) {
        GraphPoint** grown = new GraphPoint*[pointsCount + 1]();
        for (SInt32 i = 0; i < pointsCount; ++i)
            grown[i] = ptArray[i];
        delete[] ptArray;
        ptArray = grown;
        capacity += 1;
    }
    ptArray[pointsCount] = p;
    pointsCount += 1;
}

void Series::clearSeries()
{
    if (ptArray != nullptr)
        for (SInt32 i = 0; i < pointsCount; ++i)
            delete ptArray[i];
    delete[] ptArray;
    ptArray = nullptr;
    pointsCount = 0;
}
