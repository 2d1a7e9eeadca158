/*
 * Holds the workbench's editing rules, apart from any drawing. Cells are checked before they reach
 * the population, so a failed check leaves it as it was. The variable editor works on the record
 * itself and keeps a backup in the working copy: begin fills it, save renews it, end restores from
 * it.
 */
#include "morv/simple/workbench_state.h"

namespace morv {

void SetQuickExperimentDefaults(ExperimentState& experiment) {
  // The reset comes first because it would wipe the settings made for condition 1 below.
  ResetExperimentDesigns(experiment);
  ConditionRecord& first = experiment.conditions[0];
  first.active = 1;
  first.variable = 1;
  first.sampling_type = kSrsWith;
  first.sample_size = 4;
  first.missing_case = 0;
}

void EnterWorkbench(WorkbenchState& state, ExperimentState& experiment) {
  state = WorkbenchState{};
  state.population = BuiltInPopulation();
  SetQuickExperimentDefaults(experiment);
}

void BeginVariableEdit(WorkbenchState& state, int variable) {
  state.edit_var = variable;
  CopyValues(state.population.Record(variable), state.population.WorkingCopy(variable));
  FillColumn(state.edit_cells, 1, state.population.Record(variable));
}

CellCheck RecalculateVariable(WorkbenchState& state) {
  CellCheck check = CheckCells(state.edit_cells, 1, 1);
  if (check.ok) StoreColumn(state.edit_cells, 1, state.population.Record(state.edit_var));
  return check;
}

CellCheck SaveVariable(WorkbenchState& state) {
  CellCheck check = RecalculateVariable(state);
  if (check.ok) {
    // Renewing the backup is what makes a save last: EndVariableEdit puts back whatever the backup
    // holds, so values only recalculated are dropped there.
    CopyValues(state.population.Record(state.edit_var),
               state.population.WorkingCopy(state.edit_var));
  }
  return check;
}

void EndVariableEdit(WorkbenchState& state) {
  SmallVariable& variable = state.population.Record(state.edit_var);
  CopyValues(state.population.WorkingCopy(state.edit_var), variable);
  // CopyValues brings no statistics along, so they are derived again from the restored values.
  ComputeParameters(variable);
  FillColumn(state.edit_cells, 1, variable);
}

void FillDataCells(WorkbenchState& state) {
  for (int k = 1; k <= kSmallVariables; ++k) {
    FillColumn(state.edit_cells, k, state.population.Record(k));
  }
}

CellCheck UpdateData(WorkbenchState& state) {
  // All four columns are checked before the first is stored, so one bad cell keeps every variable
  // unchanged.
  CellCheck check = CheckCells(state.edit_cells, 1, kSmallVariables);
  if (!check.ok) return check;
  for (int k = 1; k <= kSmallVariables; ++k) {
    StoreColumn(state.edit_cells, k, state.population.Record(k));
  }
  return check;
}

}  // namespace morv
