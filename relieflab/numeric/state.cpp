#include "numeric/state.h"

namespace relieflab {

void ResetState() {
    FuncKind = FuncNone;
    MethodKind = 0;
    QuadCoef = StartQuadCoef;
    BiquadCoef = StartBiquadCoef;
    RosenCoef = StartRosenCoef;
    Epsilon = 0.001;
    LineSearchKind = 0;
    LineSearchStep = {0.001, 0.001, 0.001};

    LinearConstraint = StartLinearConstraint;
    X1Bound = StartX1Bound;
    X2Bound = StartX2Bound;
    QuadConstraint = StartQuadConstraint;
    ConstraintFlags = 0;
    ConstraintIsEquality.fill(0);
    ActiveA.fill(0.0);
    ActiveB.fill(0.0);
    ActiveC.fill(0.0);
    PackedIndex.fill(NotPacked);
    PackedIndex[1] = 1;
    PackedIndex[2] = 2;
    for (auto& row : ConstraintLineTable)
        for (double& cell : row) cell = 0.0;

    ClearStepLog();
    SimplexLog.fill(TSimplex{});
}

}  // namespace relieflab
